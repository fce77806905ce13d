#include "ui/diagnostics/LedDriverStatusWindow.h"

#include "core/connection/Session.h"
#include "core/diagnostics/LedDriverCommands.h"
#include "ui/common/MessageBoxes.h"
#include "ui/common/Mnemonics.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace qz::ui {

LedDriverStatusWindow::LedDriverStatusWindow(Session& session, QWidget* parent)
    : QWidget(parent, Qt::Window), session_(session)
{
    setObjectName(QStringLiteral("formLP55xx"));
    QFont f = font();
    f.setFamilies({QStringLiteral("Arial"), f.family()});
    f.setBold(true);
    setFont(f);

    auto* layout = new QVBoxLayout(this);
    auto* panel = new QWidget(this);
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    for (const LP55xxGroup group : {LP55xxGroup::LEDData, LP55xxGroup::ControllerData, LP55xxGroup::EngineData})
        panelLayout->addWidget(BuildGroup(group));

    auto* buttons = new QHBoxLayout;
    auto* update = new QPushButton(tr("UpdateStatus"), panel);
    update->setObjectName(QStringLiteral("btnUpdateLP55xxStatus"));
    auto* ledTest = new QPushButton(tr("LED Test"), panel);
    ledTest->setObjectName(QStringLiteral("btnLEDTest"));
    buttons->addWidget(update);
    buttons->addWidget(ledTest);
    panelLayout->addLayout(buttons);
    layout->addWidget(panel);
    MnemonicGroup keys;
    AddMnemonics({update, ledTest}, keys);
    connect(new QShortcut(QKeySequence::Cancel, this), &QShortcut::activated, this, &QWidget::close);
    // A request that goes nowhere says so (a serial board has no USB link
    // for it) instead of leaving the labels as they were without a word.
    connect(update, &QPushButton::clicked, this, [this] {
        if (!LedDriverCommands(session_.board, session_.hid).UpdateStatus())
            MessageBoxes::Show(this, BoxKind::Error, LedDriverCommands::NotSentText(session_.status));
    });
    connect(ledTest, &QPushButton::clicked, this, [this] {
        if (!LedDriverCommands(session_.board, session_.hid).LedTest())
            MessageBoxes::Show(this, BoxKind::Error, LedDriverCommands::NotSentText(session_.status));
    });
    ShowView();
}

QWidget* LedDriverStatusWindow::BuildGroup(LP55xxGroup group)
{
    auto* box = new QGroupBox(GroupCaption(group), this);
    auto* layout = new QVBoxLayout(box);
    // The values are padded to end at character 40; a fixed-pitch font lines
    // them up as that padding intends.
    QFont registers(QStringLiteral("Courier New"));
    registers.setStyleHint(QFont::Monospace);
    registers.setBold(true);
    for (const LP55xxLabelInfo& info : LP55XX_LABELS) {
        if (info.group != group)
            continue;
        auto* label = new QLabel(box);
        label->setTextFormat(Qt::PlainText);
        label->setObjectName(QLatin1String(info.name));
        label->setFont(registers);
        // Room for the 40 characters a filled label holds from the start, so
        // the window does not jump wider when the first status arrives.
        label->setText(QString(LP55XX_VALUES_END_AT, QLatin1Char('0')));
        label->setMinimumWidth(label->sizeHint().width());
        layout->addWidget(label);
        labels_[static_cast<std::size_t>(info.label)] = label;
    }
    return box;
}

void LedDriverStatusWindow::ShowLedDriverStatus()
{
    qz::ShowLedDriverStatus(view_, session_.ledDriver);
    ShowView();
}

void LedDriverStatusWindow::ShowView()
{
    setWindowTitle(view_.caption);
    for (const LP55xxLabelInfo& info : LP55XX_LABELS) {
        QLabel* label = Label(info.label);
        label->setText(view_.Text(info.label));
        label->setEnabled(view_.Enabled(info.label));
    }
}

}  // namespace qz::ui
