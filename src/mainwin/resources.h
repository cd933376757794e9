#pragma once
// The program's pictures (marks, sound symbol, icon, splash) are compiled into the window
// library; a static library must register them before the first window uses them.
void InitPymResources();
