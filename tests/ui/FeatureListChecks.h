/*
 * Checks, as a gtest assertion result, that the LED feature list opened over the brightness
 * spinner named for one LED mark and at exactly the size its items ask for. The spinner is found
 * by object name, its top-left corner is mapped into the list's parent widget, and the list's
 * geometry must contain the spinner's centre. Each failure message gives the positions and sizes,
 * so a log shows where the list landed.
 */
#pragma once

// Where the LED feature list opens: over the LED's brightness spinner,
// wherever the window's layout put it, with its four items shown whole.

#include "ui/widgets/FeatureCheckList.h"

#include <gtest/gtest.h>

#include <QSpinBox>

namespace qz::test {

inline ::testing::AssertionResult OpenOverBrightness(const ui::FeatureCheckList* list, const QWidget* window,
                                                     const QString& mark)
{
    const auto* spin = window->findChild<QSpinBox*>(QStringLiteral("rzspinboxLED_") + mark);
    if (spin == nullptr)
        return ::testing::AssertionFailure() << "no brightness spinner " << mark.toStdString();
    if (!list->isVisible())
        return ::testing::AssertionFailure() << "the list is hidden";
    // The list's geometry is in its parent's coordinates, so the spinner is put into that same
    // frame; Qt's mapTo expects the list's parent to be an ancestor of the spinner.
    const QRect spinner(spin->mapTo(list->parentWidget(), QPoint(0, 0)), spin->size());
    if (!list->geometry().contains(spinner.center()))
        return ::testing::AssertionFailure()
               << "the list at (" << list->x() << "," << list->y() << ") " << list->width() << "x" << list->height()
               << " leaves LED " << mark.toStdString() << "'s spinner at (" << spinner.x() << "," << spinner.y()
               << ") uncovered";
    // Exact equality: a list larger than its hint fails as well as one that would clip its items.
    if (list->size() != list->sizeHint())
        return ::testing::AssertionFailure()
               << "the list is " << list->width() << "x" << list->height() << ", its items need "
               << list->sizeHint().width() << "x" << list->sizeHint().height();
    return ::testing::AssertionSuccess();
}

}  // namespace qz::test
