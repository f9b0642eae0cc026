#pragma once
// QScintilla's headers use the Qt keywords "slots" and "signals", which this project turns off: include
// them through here.
#ifndef slots
#define slots Q_SLOTS
#define VELMO_UNDEF_SLOTS
#endif
#ifndef signals
#define signals Q_SIGNALS
#define VELMO_UNDEF_SIGNALS
#endif
#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>
#include <Qsci/qscilexercustom.h>
#include <Qsci/qscilexerfortran77.h>
#include <Qsci/qsciscintilla.h>
#ifdef VELMO_UNDEF_SLOTS
#undef slots
#undef VELMO_UNDEF_SLOTS
#endif
#ifdef VELMO_UNDEF_SIGNALS
#undef signals
#undef VELMO_UNDEF_SIGNALS
#endif
