// Top-level windows over Xlib. Every call opens its own connection to the display named
// by DISPLAY and closes it again; the single-instance test runs once per start.
#include "platform/winlist.h"

#include "platform/codepage.h"

#include <QString>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdlib>
#include <memory>
#include <optional>

namespace {

struct DisplayCloser {
    void operator()(Display* display) const { XCloseDisplay(display); }
};
using DisplayPtr = std::unique_ptr<Display, DisplayCloser>;

struct XFreeDeleter {
    void operator()(void* data) const { XFree(data); }
};

DisplayPtr OpenDisplay() {
    const char* name = std::getenv("DISPLAY");
    if (name == nullptr || *name == '\0') return nullptr;
    return DisplayPtr(XOpenDisplay(name));
}

// A window may vanish while we look at it; the default error handler would end the
// program. While a guard lives, protocol errors are ignored; the calls that failed show
// it in their own results.
class IgnoreXErrors {
public:
    explicit IgnoreXErrors(Display* display)
        : display_(display), previous_(XSetErrorHandler(&Ignore)) {}
    ~IgnoreXErrors() {
        XSync(display_, False);
        XSetErrorHandler(previous_);
    }
    IgnoreXErrors(const IgnoreXErrors&) = delete;
    IgnoreXErrors& operator=(const IgnoreXErrors&) = delete;

private:
    static int Ignore(Display*, XErrorEvent*) { return 0; }
    Display* display_;
    int (*previous_)(Display*, XErrorEvent*);
};

struct Property {
    Atom type = None;
    int format = 0;
    unsigned long items = 0;
    std::unique_ptr<unsigned char, XFreeDeleter> data;
};

// Reads a whole property (up to 256 KiB); nothing when the window has none.
std::optional<Property> ReadProperty(Display* display, Window window, Atom name,
                                     Atom type) {
    Property property;
    unsigned long bytesAfter = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, name, 0, 65536, False, type, &property.type,
                           &property.format, &property.items, &bytesAfter, &data) != Success) {
        return std::nullopt;
    }
    property.data.reset(data);
    if (property.type == None || data == nullptr) return std::nullopt;
    return property;
}

std::string TitleOf(Display* display, Window window) {
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    auto property = ReadProperty(display, window, netName, utf8);
    if (!property || property->format != 8) {
        property = ReadProperty(display, window, XA_WM_NAME, AnyPropertyType);
    }
    if (!property || property->format != 8) return {};
    const auto* bytes = reinterpret_cast<const char*>(property->data.get());
    const auto length = static_cast<qsizetype>(property->items);
    // WM_NAME is Latin-1 (STRING); anything else but UTF-8 is read for its ASCII part.
    return ToAnsi(property->type == utf8 ? QString::fromUtf8(bytes, length)
                                         : QString::fromLatin1(bytes, length));
}

bool HasProperty(Display* display, Window window, Atom name) {
    return name != None && ReadProperty(display, window, name, AnyPropertyType).has_value();
}

std::vector<Window> Children(Display* display, Window window) {
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, window, &root, &parent, &children, &count) == 0) return {};
    std::unique_ptr<Window, XFreeDeleter> owner(children);
    return std::vector<Window>(children, children + count);
}

// A reparenting window manager without a client list puts the program's window inside
// its frame; the program's window is the one carrying WM_STATE.
Window ClientWindowOf(Display* display, Window frame, Atom wmState, int depth = 0) {
    if (HasProperty(display, frame, wmState)) return frame;
    if (depth < 3) {
        for (Window child : Children(display, frame)) {
            if (Window client = ClientWindowOf(display, child, wmState, depth + 1)) return client;
        }
    }
    return 0;
}

std::vector<Window> TopLevelWindowIds(Display* display) {
    const Window root = DefaultRootWindow(display);
    const Atom clientList = XInternAtom(display, "_NET_CLIENT_LIST", True);
    if (clientList != None) {
        auto property = ReadProperty(display, root, clientList, XA_WINDOW);
        if (property && property->format == 32) {
            // Format 32 items arrive as longs, whatever their size.
            const auto* ids = reinterpret_cast<const unsigned long*>(property->data.get());
            return std::vector<Window>(ids, ids + property->items);
        }
    }
    const Atom wmState = XInternAtom(display, "WM_STATE", True);
    std::vector<Window> windows;
    for (Window child : Children(display, root)) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display, child, &attributes) == 0) continue;
        if (attributes.map_state != IsViewable || attributes.override_redirect) continue;
        Window client = wmState != None ? ClientWindowOf(display, child, wmState) : 0;
        windows.push_back(client != 0 ? client : child);
    }
    return windows;
}

} // namespace

std::vector<TopLevelWindow> ListTopLevelWindows() {
    DisplayPtr display = OpenDisplay();
    if (!display) return {};
    IgnoreXErrors guard(display.get());
    std::vector<TopLevelWindow> windows;
    for (Window id : TopLevelWindowIds(display.get())) {
        windows.push_back({id, TitleOf(display.get(), id)});
    }
    return windows;
}

std::string WindowTitle(WindowHandle window) {
    if (window == 0) return {};
    DisplayPtr display = OpenDisplay();
    if (!display) return {};
    IgnoreXErrors guard(display.get());
    return TitleOf(display.get(), window);
}

bool ActivateWindow(WindowHandle window) {
    if (window == 0) return false;
    DisplayPtr display = OpenDisplay();
    if (!display) return false;
    IgnoreXErrors guard(display.get());
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display.get(), window, &attributes) == 0) return false;

    // Mapping a minimized window restores it; a mapped one is only raised.
    XMapRaised(display.get(), window);

    // A window manager activates on request. Source 2 (a pager, acting for the user) is
    // the one that focus-stealing prevention lets through.
    const Window root = DefaultRootWindow(display.get());
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display.get(), "_NET_ACTIVE_WINDOW", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = 2;
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display.get(), root, False, SubstructureRedirectMask | SubstructureNotifyMask,
               &event);

    // Without a window manager nobody answers that request: raise and focus directly.
    XRaiseWindow(display.get(), window);
    XSetInputFocus(display.get(), window, RevertToParent, CurrentTime);
    return true;
}
