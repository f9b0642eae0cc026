#pragma once
// Reading order for the Tab key in a window.

class QWidget;

// Puts the Tab key's order of a window's controls into reading order: the controls of one container top to
// bottom, a row left to right, each container's controls together before the next container's. Hidden
// controls and those that take no Tab focus are left out.
void SetVisualTabOrder(QWidget* window);
