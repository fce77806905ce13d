/*
 * Wraps a script editor form so tests can work it the way a user does, by looking up child widgets
 * and actions by object name and then clicking, typing or setting values on them. Every helper
 * goes through Find, which searches the editor's descendants and records a non-fatal test failure,
 * naming the object, when nothing matches. The higher helpers (Instruction, Motor, StopAt,
 * TickFeature) chain the lower ones in the order a user would take. The driver holds only the
 * editor pointer, so one driver can serve a whole test.
 */
#pragma once

// Drives a script editor's real controls the way a user does: choosing
// list entries, setting LEDs and motors, typing the time, pressing buttons
// and menu items.

#include "ui/widgets/FeatureCheckList.h"
#include "ui/widgets/FeatureField.h"
#include "ui/scripts/ScriptEditorForm.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

namespace qz::test {

// Stateless apart from the editor pointer. Every call acts on the live widget tree at that moment,
// so widgets that the editor creates or removes later are found or missed accordingly.
class ScriptEditorDriver {
public:
    explicit ScriptEditorDriver(ui::ScriptEditorForm* editor) : editor_(editor) {}

    // Looks up a descendant of the editor by object name and type. If it is absent, the object
    // name is added to a non-fatal failure and the null result is still returned to the caller.
    template <typename T>
    T* Find(const QString& name) const
    {
        T* widget = editor_->findChild<T*>(name);
        EXPECT_NE(widget, nullptr) << name.toStdString();
        return widget;
    }

    // Clicks the entry of a radio group ("rgrpInstruction", "rgrpWaitEvent", "rzrgrpMotorSensor_1").
    void Choose(const QString& group, const QString& entry) const
    {
        // Entries are matched on exact, case-sensitive button text, and the first match wins.
        // click() emits the same clicked and toggled signals that a mouse click would.
        for (QRadioButton* button : Find<QWidget>(group)->findChildren<QRadioButton*>()) {
            if (button->text() == entry) {
                button->click();
                return;
            }
        }
        // The group was found but none of its radio buttons carries this text.
        ADD_FAILURE() << group.toStdString() << " has no entry " << entry.toStdString();
    }
    void Instruction(const QString& entry) const { Choose(QStringLiteral("rgrpInstruction"), entry); }
    void LedStyle(const QString& mark, int index) const
    {
        Find<QComboBox>(QStringLiteral("rzcboxLED_") + mark)->setCurrentIndex(index);
    }
    void LedBrightness(const QString& mark, int percent) const
    {
        Find<QSpinBox>(QStringLiteral("rzspinboxLED_") + mark)->setValue(percent);
    }
    // Sets motor m's state combo by index. The speed spinner and sensor box are fetched with a
    // plain findChild, not Find, so models that lack them, such as a controller without per-motor
    // speed, skip those steps without a failure.
    void Motor(int m, int state, int speedPercent, bool sensor, const QString& action = QString()) const
    {
        const QString mark = QString::number(m);
        Find<QComboBox>(QStringLiteral("rzcboxMotor_") + mark)->setCurrentIndex(state);
        if (auto* speed = editor_->findChild<QSpinBox*>(QStringLiteral("spinMotor_") + mark))
            speed->setValue(speedPercent);
        // The sensor action is chosen only when the model has a sensor box for this motor and the
        // caller named an action. It is chosen after the box is set.
        if (auto* box = editor_->findChild<QCheckBox*>(QStringLiteral("chkboxMotorSensor_") + mark)) {
            box->setChecked(sensor);
            if (!action.isEmpty())
                Choose(QStringLiteral("rzrgrpMotorSensor_") + mark, action);
        }
    }
    // A click on LED `mark`'s feature field, and a tick of a feature list item
    // as the space bar gives it.
    void ClickFeatureField(const QString& mark) const
    {
        QTest::mouseClick(Find<ui::FeatureField>(QStringLiteral("editFeature_") + mark), Qt::LeftButton);
    }
    ui::FeatureCheckList* FeatureList() const
    {
        return Find<ui::FeatureCheckList>(QStringLiteral("chkboxFeatureList"));
    }
    // The space key acts on the list's current item, so the row is made current before the key is
    // sent.
    void TickFeature(int item) const
    {
        FeatureList()->setCurrentRow(item);
        QTest::keyClick(FeatureList(), Qt::Key_Space);
    }
    void Time(const QString& text) const { Find<QLineEdit>(QStringLiteral("editTimeStamp"))->setText(text); }
    QString TimeText() const { return Find<QLineEdit>(QStringLiteral("editTimeStamp"))->text(); }
    // QAbstractButton::click does nothing on a disabled button, so pressing a disabled button
    // leaves the editor unchanged.
    void Press(const char* button) const { Find<QPushButton>(QString::fromLatin1(button))->click(); }
    QPushButton* Button(const char* button) const { return Find<QPushButton>(QString::fromLatin1(button)); }
    void InsertAfter() const { Press("btnInsertAfter"); }
    // Inserts the stop line at a time.
    void StopAt(const QString& time) const
    {
        Instruction(QStringLiteral("Stop Script"));
        Time(time);
        InsertAfter();
    }
    // Menu items are QActions that are children of the editor, found by object name like the
    // widgets.
    QAction* Item(const char* name) const { return Find<QAction>(QString::fromLatin1(name)); }
    void Menu(const char* name) const { Item(name)->trigger(); }
    QString Label(const char* name) const { return Find<QLabel>(QString::fromLatin1(name))->text(); }

private:
    // Not owned and never checked for null. Every helper dereferences it.
    ui::ScriptEditorForm* editor_;
};

}  // namespace qz::test
