#include "ui/app/MainWindow.h"

#include "ui/app/ElidedLabel.h"
#include "ui/common/Mnemonics.h"
#include "ui/widgets/ClientArea.h"

#include "core/models/ModelTraits.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QRadioButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace qz::ui {

MainWindow::MainWindow(DeviceStatus& status, QWidget* parent) : QMainWindow(parent), status_(status)
{
    setWindowTitle(tr("Quarn Control Center"));
    setObjectName(QStringLiteral("formMain"));

    // The window keeps a fixed border: it is as large as documented, or as
    // its content needs at the desktop's font and scale.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    central_ = new ClientArea(QSize(kWidth, kHeightNoBoard), this);
    auto* layout = new QVBoxLayout(central_);

    panelMain_ = new QFrame(central_);
    panelMain_->setObjectName(QStringLiteral("panelMain"));
    panelMain_->setFrameShape(QFrame::StyledPanel);
    auto* mainLayout = new QVBoxLayout(panelMain_);
    rzlabelMain_ = new QLabel(status_.MainText(), panelMain_);
    rzlabelMain_->setObjectName(QStringLiteral("rzlabelMain"));
    rzlabelMain_->setAlignment(Qt::AlignCenter);
    rzlabelMain_->setTextFormat(Qt::PlainText);
    FollowFont();
    mainLayout->addWidget(rzlabelMain_);
    layout->addWidget(panelMain_);

    BuildBoardArea();
    layout->addWidget(panelStatus_, 1);
    setCentralWidget(central_);

    // Status texts are elided with the whole text as tooltip: the window has
    // a fixed width and some texts (a port's path, a failure's reason) are long.
    singleText_ = new ElidedLabel(statusBar());
    singleText_->setObjectName(QStringLiteral("sbarInfoText"));
    statusBar()->setObjectName(QStringLiteral("sbarInfo"));
    statusBar()->setSizeGripEnabled(false);
    statusBar()->addWidget(singleText_, 1);
    for (std::size_t i = 0; i < panelTexts_.size(); ++i) {
        panelTexts_[i] = new ElidedLabel(statusBar());
        panelTexts_[i]->setObjectName(QStringLiteral("sbarInfoPanel%1").arg(i));
        panelTexts_[i]->setFrameShape(QFrame::Panel);
        panelTexts_[i]->setFrameShadow(QFrame::Sunken);
        // The panels share the bar as the documented widths do at the
        // documented window width, whatever the font; the second carries the
        // board's answers ("S/N: …", "Script stored", "Motor Auto Start is
        // ENABLED") and takes the rest of the bar.
        statusBar()->addWidget(panelTexts_[i], i == 0 ? kFirstPanelWidth : kWidth - kFirstPanelWidth);
        panelTexts_[i]->hide();
    }

    BuildMenus();

    connect(&status_, &DeviceStatus::mainTextChanged, rzlabelMain_, &QLabel::setText);
    connect(&status_, &DeviceStatus::labelsChanged, this, &MainWindow::RefreshLabels);
    connect(&status_, &DeviceStatus::optionsChanged, this, &MainWindow::RefreshOptions);
    connect(&status_, &DeviceStatus::fixtureTypeChanged, this, &MainWindow::RefreshModel);
    RefreshLabels();

    // Keys act anywhere in the window, on release, as the keyboard preview did.
    qApp->installEventFilter(this);
    ShowBoardArea(false);
}

void MainWindow::BuildBoardArea()
{
    panelStatus_ = new QFrame(this);
    panelStatus_->setObjectName(QStringLiteral("panelStatus"));
    auto* layout = new QHBoxLayout(panelStatus_);

    auto* deviceStatus = new QGroupBox(tr("Device Status"), panelStatus_);
    auto* deviceLayout = new QVBoxLayout(deviceStatus);
    for (QLabel*& label : deviceLabels_) {
        // What a board sends is shown as it stands, never as markup.
        label = new QLabel(deviceStatus);
        label->setTextFormat(Qt::PlainText);
        deviceLayout->addWidget(label);
    }
    deviceLayout->addStretch();
    layout->addWidget(deviceStatus, 1);

    auto* right = new QVBoxLayout;
    rgrpDeviceConnected_ = new QGroupBox(tr("Zorvel Device Connected"), panelStatus_);
    rgrpDeviceConnected_->setObjectName(QStringLiteral("rgrpDeviceConnected"));
    auto* modelLayout = new QVBoxLayout(rgrpDeviceConnected_);
    for (const ModelTraits& row : ModelTraits::All()) {
        auto* item = new QRadioButton(row.name, rgrpDeviceConnected_);
        // Display only: the board decides which one is checked.
        item->setAttribute(Qt::WA_TransparentForMouseEvents);
        item->setFocusPolicy(Qt::NoFocus);
        modelLayout->addWidget(item);
        modelItems_.push_back(item);
    }
    right->addWidget(rgrpDeviceConnected_);

    auto* options = new QGroupBox(tr("Options Available"), panelStatus_);
    options->setObjectName(QStringLiteral("grpboxQC2Options"));
    auto* optionsLayout = new QHBoxLayout(options);
    chkboxMP3Device_ = new QCheckBox(tr("MP3 Device"), options);
    chkboxMP3Device_->setObjectName(QStringLiteral("chkboxMP3Device"));
    chkboxMP3Device_->setEnabled(false);
    chkboxFlashDrive_ = new QCheckBox(tr("Flash Drive"), options);
    chkboxFlashDrive_->setObjectName(QStringLiteral("chkboxFlashDrive"));
    chkboxFlashDrive_->setEnabled(false);
    optionsLayout->addWidget(chkboxMP3Device_);
    optionsLayout->addWidget(chkboxFlashDrive_);
    right->addWidget(options);
    layout->addLayout(right, 1);
}

void MainWindow::BuildMenus()
{
    QMenu* options = menuBar()->addMenu(tr("Options"));
    options->setObjectName(QStringLiteral("menuOptions"));
    actionApiLevel_ = options->addAction(tr("API Level"), this, &MainWindow::apiLevelRequested);
    actionFactoryReset_ = options->addAction(tr("Factory Reset"), this, &MainWindow::factoryResetRequested);
    actionFirmwareUpgrade_ = options->addAction(tr("Firmware Upgrade"), this, &MainWindow::firmwareUpgradeRequested);
    actionNonUsb_ = options->addAction(tr("Non USB Device"), this, &MainWindow::nonUsbDeviceRequested);
    actionTest_ = options->addAction(tr("Test"), this, &MainWindow::testRequested);
    options->addSeparator();
    // F10 and F12 act on their release anywhere in the window (eventFilter);
    // the items show the keys after a tab and do the same when chosen.
    actionShowPanels_ = options->addAction(tr("Control Panels\tF10"), this, &MainWindow::showPanelsRequested);
    actionShowPanels_->setObjectName(QStringLiteral("menuShowPanels"));
    actionCommandWindow_ =
        options->addAction(tr("Command Window\tF12"), this, &MainWindow::toggleCommandWindowRequested);
    actionCommandWindow_->setObjectName(QStringLiteral("menuCommandWindow"));
    actionCommandWindow_->setVisible(false);
    options->addSeparator();
    // Ctrl+Q from any of the program's windows: closing the main window ends the program.
    actionQuit_ = options->addAction(tr("Quit"), this, &QWidget::close);
    actionQuit_->setObjectName(QStringLiteral("menuQuit"));
    // The desktop's own quit key; Ctrl+Q where it has none (Windows).
    const QList<QKeySequence> quitKeys = QKeySequence::keyBindings(QKeySequence::Quit);
    actionQuit_->setShortcut(quitKeys.isEmpty() ? QKeySequence(Qt::CTRL | Qt::Key_Q) : quitKeys.constFirst());
    actionQuit_->setShortcutContext(Qt::ApplicationShortcut);

    QMenu* help = menuBar()->addMenu(tr("Help"));
    help->setObjectName(QStringLiteral("menuHelp"));
    actionHelp_ = help->addAction(tr("Help\tF1"), this, &MainWindow::helpRequested);
    actionHelp_->setObjectName(QStringLiteral("menuHelpContents"));
    actionAbout_ = help->addAction(tr("About QuarnZorvel"), this, &MainWindow::aboutRequested);
    actionAbout_->setObjectName(QStringLiteral("menuAbout"));

    MnemonicGroup titles;
    AddMnemonics(menuBar(), titles);
}

void MainWindow::SetCommandWindowAvailable(bool available)
{
    actionCommandWindow_->setVisible(available);
}

void MainWindow::RefreshLabels()
{
    const StatusLabels& labels = status_.Labels();
    const QString texts[] = {labels.APILevel,     labels.BTLELevel,   labels.FirmwareVer,
                             labels.FirmwareDate, labels.BuildNumber, labels.SerialNumber};
    for (std::size_t i = 0; i < deviceLabels_.size(); ++i)
        deviceLabels_[i]->setText(texts[i]);
}

void MainWindow::RefreshOptions()
{
    // Like the labels and the model, the options are the board's: none
    // without one.
    const bool board = status_.Fixture() != FixtureType::None;
    chkboxMP3Device_->setChecked(board && status_.MP3Present());
    chkboxFlashDrive_->setChecked(board && status_.FlashDrivePresent());
}

void MainWindow::RefreshModel(FixtureType type)
{
    RefreshOptions();
    const auto rows = ModelTraits::All();
    for (std::size_t i = 0; i < modelItems_.size(); ++i) {
        modelItems_[i]->setAutoExclusive(false);
        modelItems_[i]->setChecked(rows[i].type == type);
        modelItems_[i]->setAutoExclusive(true);
    }
}

void MainWindow::ShowStatus(const QString& text, StatusPanel panel)
{
    if (ElidedLabel* label = StatusLabel(panel))
        label->SetFullText(text);
    emit consoleLine(text);
}

void MainWindow::SetStatusBarTwoPanels(bool twoPanels)
{
    twoPanels_ = twoPanels;
    singleText_->setVisible(!twoPanels);
    for (QLabel* label : panelTexts_)
        label->setVisible(twoPanels);
}

ElidedLabel* MainWindow::StatusLabel(StatusPanel panel) const
{
    // With one panel (a serial board) a board's answers ("Script stored",
    // "Motor Auto Start is ENABLED") go to it too, so they are seen. Once
    // the board is gone they are about nothing: they must not cover the
    // reason it went (the hidden panel takes them and is emptied).
    if (!twoPanels_ && (panel == StatusPanel::Main || status_.Fixture() != FixtureType::None))
        return singleText_;
    switch (panel) {
    case StatusPanel::Main:
    case StatusPanel::First: return panelTexts_[0];
    case StatusPanel::Second: return panelTexts_[1];
    }
    return nullptr;
}

QString MainWindow::StatusText(StatusPanel panel) const
{
    const ElidedLabel* label = StatusLabel(panel);
    return label != nullptr ? label->FullText() : QString();
}

void MainWindow::ClearBoardStatusText()
{
    panelTexts_[1]->SetFullText(QString());
}

void MainWindow::ShowBoardArea(bool shown)
{
    panelStatus_->setVisible(shown);
    FitClientArea();
}

void MainWindow::FitClientArea()
{
    // The documented heights take in the status bar, as a client area did.
    const int height = BoardAreaShown() ? kHeightBoard : kHeightNoBoard;
    central_->SetDocumentedSize(QSize(kWidth, height - statusBar()->sizeHint().height()));
}

void MainWindow::FollowFont()
{
    // The state text stands out from the desktop's font, whatever its size.
    QFont big = font();
    big.setPointSizeF(big.pointSizeF() * kMainTextScale);
    big.setBold(true);
    rzlabelMain_->setFont(big);
}

void MainWindow::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::FontChange && rzlabelMain_ != nullptr) {
        FollowFont();
        FitClientArea();
    }
}

bool MainWindow::BoardAreaShown() const
{
    return !panelStatus_->isHidden();
}

QString MainWindow::MainText() const
{
    return rzlabelMain_->text();
}

QString MainWindow::DeviceLabel(int row) const
{
    return deviceLabels_.at(static_cast<std::size_t>(row))->text();
}

int MainWindow::CheckedModelItem() const
{
    for (std::size_t i = 0; i < modelItems_.size(); ++i) {
        if (modelItems_[i]->isChecked())
            return static_cast<int>(i);
    }
    return -1;
}

bool MainWindow::MP3Checked() const
{
    return chkboxMP3Device_->isChecked();
}

bool MainWindow::FlashDriveChecked() const
{
    return chkboxFlashDrive_->isChecked();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyRelease) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget != nullptr && widget->window() == this) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_F12) {
                emit toggleCommandWindowRequested();
                return true;
            }
            if (key == Qt::Key_F10) {
                emit showPanelsRequested();
                return true;
            }
            if (key == Qt::Key_F1) {
                emit helpRequested();
                return true;
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (mayClose_ && !mayClose_()) {
        event->ignore();
        return;
    }
    emit closing();
    QMainWindow::closeEvent(event);
}

}  // namespace qz::ui
