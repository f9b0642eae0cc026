#pragma once
// The base of every window of Velmo and its nesting redraw lock.
#include <QDialog>
#include <QMainWindow>
#include <QWidget>

#include "app/qt/TabOrder.h"

#include <cstdint>
#include <type_traits>

// Base of every window of Velmo: a redraw lock that nests, so that a window filled in many steps paints
// once, when the outermost EndFormUpdate is reached.
template <class TWidget>
class TfrmBaseOf : public TWidget {
public:
    explicit TfrmBaseOf(QWidget* parent = nullptr) : TWidget(parent) { this->resize(640, 480); }

    int32_t FormUpdateCount() const { return m_updateCount; }

    template <class W>
    friend void BeginFormUpdate(TfrmBaseOf<W>* form);
    template <class W>
    friend void EndFormUpdate(TfrmBaseOf<W>* form);

protected:
    // A dialog's Tab key follows what the user sees, whatever order its controls were made in.
    void showEvent(QShowEvent* event) override
    {
        TWidget::showEvent(event);
        if constexpr (std::is_base_of_v<QDialog, TWidget>)
            SetVisualTabOrder(this);
    }

private:
    int32_t m_updateCount = 0;
};

template <class W>
void BeginFormUpdate(TfrmBaseOf<W>* form)
{
    if (form->m_updateCount == 0)
        form->setUpdatesEnabled(false);
    ++form->m_updateCount;
}

template <class W>
void EndFormUpdate(TfrmBaseOf<W>* form)
{
    if (form->m_updateCount <= 0)
        return;  // an unmatched End must not unlock a window someone else has locked
    if (--form->m_updateCount == 0) {
        // Enabling updates again repaints the window with all its children at once.
        form->setUpdatesEnabled(true);
        form->update();
    }
}

using TfrmBase = TfrmBaseOf<QMainWindow>;     // frame windows
using TfrmDialogBase = TfrmBaseOf<QDialog>;   // dialogs
using TfrmWidgetBase = TfrmBaseOf<QWidget>;   // other top-level windows
