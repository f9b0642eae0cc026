#pragma once
// The QScintilla headers use the plain signals/slots keywords, which this program switches off
// (QT_NO_KEYWORDS); they are lent to these headers only.
#ifndef signals
#define signals Q_SIGNALS
#define VELMO_QSCI_SIGNALS
#endif
#ifndef slots
#define slots Q_SLOTS
#define VELMO_QSCI_SLOTS
#endif
#include <Qsci/qscidocument.h>
#include <Qsci/qscilexer.h>
#include <Qsci/qsciscintilla.h>
#ifdef VELMO_QSCI_SIGNALS
#undef signals
#undef VELMO_QSCI_SIGNALS
#endif
#ifdef VELMO_QSCI_SLOTS
#undef slots
#undef VELMO_QSCI_SLOTS
#endif
