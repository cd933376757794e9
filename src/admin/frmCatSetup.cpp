/*
 * Edits the catalog definition in gNewFieldDef and gNewHeader as a grid of rows, each with a
 * select button, a name and a length. The caller fills both globals before constructing the
 * dialog; loadDefinition copies them into the boxes, iRowOption and the marks, and edits stay
 * there until cmdOK_Click writes them back. One pair of key and sum check boxes serves all rows,
 * and their handlers act on the row in iCurRow. The marks are not widgets: paintEvent draws them
 * from KeyMark and SumMark.
 */
#include "admin/frmCatSetup.h"

#include "mainwin/promptstyle.h"
#include "mainwin/resources.h"
#include "platform/codepage.h"
#include "platform/msgbox.h"
#include "store/settings.h"
#include "store/windowhelpers.h"

#include <QButtonGroup>
#include <QKeyEvent>
#include <QPainter>

#include <algorithm>

namespace {

constexpr int kKeyMarkTwips = 2760;
constexpr int kSumMarkTwips = 3240;
constexpr int kMarkSize = 16;
constexpr int kRowGapPx = 3;

// For a text of blanks alone find_last_not_of gives npos; adding 1 wraps to 0, so the whole text
// is erased.
std::string WithoutTrailingBlanks(std::string text) {
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

} // namespace

// The rows must exist before loadDefinition fills them, and the check boxes are connected after it
// so that loading does not run their handlers. The hourglass stays until Form_Activate restores
// the normal pointer.
frmCatSetup::frmCatSetup(QWidget* parent) : CancelFlagDialog(parent) {
    InitPymResources();
    ui.setupUi(this);
    ApplyDialogLook(*this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    setFixedSize(size());
    CenterForm(*this);
    SetHourglass();
    iCurRow = 0;
    createRows();
    loadDefinition();

    connect(ui.optKey, &QCheckBox::toggled, this, &frmCatSetup::optKey_Click);
    connect(ui.optSum, &QCheckBox::toggled, this, &frmCatSetup::optSum_Click);
    connect(ui.cmdAdd, &QPushButton::clicked, this, &frmCatSetup::cmdAdd_Click);
    connect(ui.cmdSubtract, &QPushButton::clicked, this, &frmCatSetup::cmdSubtract_Click);
    connect(ui.cmdOK, &QPushButton::clicked, this, &frmCatSetup::cmdOK_Click);
    connect(ui.cmdCancel, &QPushButton::clicked, this, &frmCatSetup::cmdCancel_Click);
}

// Rows 1 to 20 are copies of row 0 at a pitch of the name box's least height plus 3 pixels.
void frmCatSetup::createRows() {
    QLineEdit* name0 = ui.txtFieldName_0;
    QLineEdit* length0 = ui.txtFieldLength_0;
    const int height = name0->fontMetrics().height() + 2;
    name0->resize(name0->width(), height);
    length0->resize(length0->width(), height);
    const int top0 = name0->y();
    const int pitch = height + kRowGapPx;
    rowGroup_ = new QButtonGroup(this);
    for (int i = 0; i < kFieldCount; ++i) {
        QRadioButton* option = ui.optField_0;
        QLineEdit* name = name0;
        QLineEdit* length = length0;
        if (i > 0) {
            option = new QRadioButton(this);
            option->setGeometry(ui.optField_0->geometry());
            name = new QLineEdit(this);
            name->setFrame(false);
            name->setMaxLength(name0->maxLength());
            name->resize(name0->size());
            length = new QLineEdit(this);
            length->setFrame(false);
            length->setMaxLength(length0->maxLength());
            length->resize(length0->size());
        }
        const int top = top0 + i * pitch;
        option->move(ui.optField_0->x(), top + (height - option->height()) / 2);
        name->move(name0->x(), top);
        length->move(length0->x(), top);
        optField_[static_cast<size_t>(i)] = option;
        txtFieldName_[static_cast<size_t>(i)] = name;
        txtFieldLength_[static_cast<size_t>(i)] = length;
        rowGroup_->addButton(option, i);
        name->installEventFilter(this);
        length->installEventFilter(this);
        connect(length, &QLineEdit::textChanged, this, [this, i] { txtFieldLength_Change(i); });
        // toggled also fires for the button being switched off; acting on that would load the row
        // being left into the check boxes.
        connect(option, &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) optField_Click(i);
        });
    }
    // Tab goes along each row, name then length, as the rows were created.
    for (int i = 0; i < kFieldCount; ++i) {
        setTabOrder(txtFieldName(i), txtFieldLength(i));
        if (i + 1 < kFieldCount) setTabOrder(txtFieldLength(i), txtFieldName(i + 1));
    }
}

void frmCatSetup::loadDefinition() {
    for (int i = 0; i < kFieldCount; ++i) {
        const auto at = static_cast<size_t>(i);
        // Without the blocker each setText would run txtFieldLength_Change, resizing the sample
        // for every row and possibly raising the maximum message.
        const QSignalBlocker quiet(txtFieldLength(i));
        txtFieldName(i)->setText(FromAnsi(WithoutTrailingBlanks(gNewFieldDef[at].Name)));
        iRowOption[at] = gNewFieldDef[at].Option;
        const int16_t length = gNewHeader.Length[at];
        // A length of 0 is shown as a blank box, which rowLength reads back as 0.
        txtFieldLength(i)->setText(length > 0 ? QString::number(length) : QString());
        // The marks take their height from the name box, so createRows must have placed it
        // already.
        const int16_t y = static_cast<int16_t>(txtFieldName(i)->y());
        KeyMark[at] = {static_cast<int16_t>(kKeyMarkTwips / kTwipsPerPixel), y,
                       IsKeyOption(iRowOption[at])};
        SumMark[at] = {static_cast<int16_t>(kSumMarkTwips / kTwipsPerPixel), y,
                       IsSumOption(iRowOption[at])};
    }
    const QSignalBlocker quietKey(ui.optKey);
    const QSignalBlocker quietSum(ui.optSum);
    ui.optKey->setChecked(IsKeyOption(iRowOption[0]));
    ui.optSum->setChecked(IsSumOption(iRowOption[0]));
}

// A window can be shown more than once; the flag keeps a later show from jumping back to row 0.
void frmCatSetup::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!activated_) {
        activated_ = true;
        Form_Activate();
    }
}

void frmCatSetup::Form_Activate() {
    update();
    // setChecked on a button already checked emits no toggled, so the handler is then called
    // directly.
    if (optField(0)->isChecked()) {
        optField_Click(0);
    } else {
        optField(0)->setChecked(true);
    }
    txtFieldName(0)->setFocus();
    SetNormalPointer();
}

void frmCatSetup::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    QPainter painter(this);
    for (int i = 0; i < kFieldCount; ++i) {
        Draw3DFrame(painter, *this, *txtFieldName(i));
        Draw3DFrame(painter, *this, *txtFieldLength(i));
        const auto at = static_cast<size_t>(i);
        if (KeyMark[at].Shown)
            painter.drawPixmap(KeyMark[at].X, KeyMark[at].Y, ui.picKey->pixmap(), 0, 0, kMarkSize, kMarkSize);
        if (SumMark[at].Shown)
            painter.drawPixmap(SumMark[at].X, SumMark[at].Y, ui.picSum->pixmap(), 0, 0, kMarkSize, kMarkSize);
    }
    // The sunken box round the two check boxes: dark left and top edges, white right and
    // bottom ones.
    const int left = 5280 / kTwipsPerPixel, top = 1080 / kTwipsPerPixel;
    const int right = 6240 / kTwipsPerPixel, bottom = 2160 / kTwipsPerPixel;
    painter.setPen(QColor(128, 128, 128));
    painter.drawLine(left, top, right, top);
    painter.drawLine(left, top, left, bottom);
    painter.setPen(Qt::white);
    painter.drawLine(right, top, right, bottom);
    painter.drawLine(left, bottom, right, bottom);
}

int frmCatSetup::rowOf(const QObject* box) const {
    for (int i = 0; i < kFieldCount; ++i) {
        if (box == txtFieldName(i) || box == txtFieldLength(i)) return i;
    }
    return -1;
}

int frmCatSetup::rowLength(int row) const {
    return txtFieldLength(row)->text().toInt();
}

bool frmCatSetup::eventFilter(QObject* watched, QEvent* event) {
    const int row = rowOf(watched);
    if (row < 0) return QDialog::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonPress) {
        // A click on a row's box selects the row.
        if (optField(row)->isChecked()) {
            optField_Click(row);
        } else {
            optField(row)->setChecked(true);
        }
        return false;
    }
    if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // Enter moves from name to length and is consumed, since a QDialog that receives it would
    // press its default button.
    if (watched == txtFieldName(row)) {
        if (!enter) return false;
        txtFieldLength(row)->setFocus();
        return true;
    }
    if (enter) {
        // The last row wraps to the first: with 21 rows, row 20 gives 21 % 21 = 0.
        txtFieldName((row + 1) % kFieldCount)->setFocus();
        return true;
    }
    const QChar typed = TypedCharacter(*key);
    // Keys without a character, backspace (8) and digits go on to the length box; other characters
    // beep and are swallowed.
    if (typed.isNull() || typed == QChar(8) || (typed >= '0' && typed <= '9')) return false;
    Beep();
    return true;
}

void frmCatSetup::optField_Click(int index) {
    iCurRow = static_cast<int16_t>(index);
    SetHourglass();
    // The copy is needed because the handlers overwrite iRowOption while the boxes are being set.
    // Going from a plain row to a FIELD_KEYSUM row, checking optKey first stores FIELD_KEY, as
    // optSum is still off; the copy still says sum, so optSum is checked next and the code returns
    // to FIELD_KEYSUM. iCurRow is set earlier so that these writes land in the new row.
    const int16_t option = iRowOption[static_cast<size_t>(index)];
    // Each box is set only when it differs; its click handler brings the row's code in line.
    if (ui.optKey->isChecked() != IsKeyOption(option)) ui.optKey->setChecked(IsKeyOption(option));
    if (ui.optSum->isChecked() != IsSumOption(option)) ui.optSum->setChecked(IsSumOption(option));
    txtFieldLength_Change(index);
    SetNormalPointer();
}

void frmCatSetup::setMark(BitmapMark& mark, bool shown) {
    mark.Shown = shown;
    update(mark.X, mark.Y, kMarkSize, kMarkSize);
}

void frmCatSetup::optKey_Click(bool value) {
    const auto at = static_cast<size_t>(iCurRow);
    setMark(KeyMark[at], value);
    // The other box is read so that its mark survives: key switched on with sum checked gives
    // FIELD_KEYSUM, switched off again FIELD_SUM.
    const bool sum = ui.optSum->isChecked();
    iRowOption[at] = value ? (sum ? FIELD_KEYSUM : FIELD_KEY) : (sum ? FIELD_SUM : FIELD_PLAIN);
}

void frmCatSetup::optSum_Click(bool value) {
    const auto at = static_cast<size_t>(iCurRow);
    setMark(SumMark[at], value);
    const bool key = ui.optKey->isChecked();
    iRowOption[at] = value ? (key ? FIELD_KEYSUM : FIELD_SUM) : (key ? FIELD_KEY : FIELD_PLAIN);
}

void frmCatSetup::txtFieldLength_Change(int index) {
    SetHourglass();
    QLineEdit* box = txtFieldLength(index);
    if (box->text().isEmpty()) {
        ui.panSample->resize(0, ui.panSample->height());
        SetNormalPointer();
        return;
    }
    int length = box->text().toInt();
    if (length > kMaxFieldLen) {
        MsgBox("Field Length Maximum is " + std::to_string(kMaxFieldLen));
        length = kMaxFieldLen;
        // This setText re-enters the handler once through textChanged; the length then equals the
        // maximum, so the message is not repeated.
        box->setText(QString::number(kMaxFieldLen));
    }
    const int widthTwips = (length + 2) * gCharUnit;
    ui.panSample->resize(widthTwips / kTwipsPerPixel, ui.panSample->height());
    SetNormalPointer();
}

void frmCatSetup::cmdAdd_Click() {
    QLineEdit* box = txtFieldLength(iCurRow);
    const int length = box->text().isEmpty() ? 1 : std::min(rowLength(iCurRow) + 1, kMaxFieldLen);
    box->setText(QString::number(length));
}

void frmCatSetup::cmdSubtract_Click() {
    QLineEdit* box = txtFieldLength(iCurRow);
    if (box->text().isEmpty()) return;
    const int length = rowLength(iCurRow);
    // Stepping down from 1 gives a blank box, not 0; cmdAdd_Click turns a blank back into 1.
    box->setText(length > 1 ? QString::number(length - 1) : QString());
}

void frmCatSetup::cmdOK_Click() {
    // An unchanged total after the loop means no row has a length; lengths 10 and 5 would give
    // kEntryFixedBytes + 16. The test precedes the writes, so a refused OK leaves both globals as
    // they were.
    int total = kEntryFixedBytes + 1;
    for (int i = 0; i < kFieldCount; ++i) total += rowLength(i);
    if (total == kEntryFixedBytes + 1) {
        MsgBox("Must Specify at lease one nozero length field.");
        return;
    }
    // A short layout is raised to kHeaderBytes, so RecLen can exceed the sum of its parts.
    gNewHeader.RecLen = static_cast<int16_t>(std::max(total, kHeaderBytes));
    for (int i = 0; i < kFieldCount; ++i) {
        const auto at = static_cast<size_t>(i);
        std::string name = ToAnsi(txtFieldName(i)->text());
        // resize pads or cuts, making the stored name exactly kFieldNameLen bytes; loadDefinition
        // strips the padding for display.
        name.resize(kFieldNameLen, ' ');
        gNewFieldDef[at].Name = name;
        gNewFieldDef[at].Option = iRowOption[at];
        gNewHeader.Length[at] = static_cast<int16_t>(rowLength(i));
    }
    confirm();
}

// Nothing needs restoring, because edits reach the globals only in cmdOK_Click.
void frmCatSetup::cmdCancel_Click() { reject(); }

