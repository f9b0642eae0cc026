#pragma once

// QScintilla's accessible for its control counts the characters before the caret afresh whenever the
// control updates itself, whether or not a screen reader listens: deep in a large file that took longer
// than the rest of a keystroke. While no accessibility client is active, editor pages get a plain
// accessible that counts nothing; once one becomes active, those are dropped and QScintilla's own (which
// gives the reader the text) is made in their place. Installed once; later calls do nothing.
void UseQuietEditorAccessibles();

// Whether an accessibility client listens: as Qt's platform accessibility says, or as it last told the
// activation observers.
bool AccessibilityListening();
