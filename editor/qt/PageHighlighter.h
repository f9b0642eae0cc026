#pragma once
class QObject;
class QsciLexer;

// The highlighter of one editor page: each page needs an instance of its own (pages that share a document
// style it together). None while the program has no Fortran highlighter.
QsciLexer* CreatePageHighlighter(QObject* parent);
