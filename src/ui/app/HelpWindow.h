#pragma once

#include <QWidget>

class QTextBrowser;

namespace qz::ui {

// The help window: "Help.html" from the program's folder, loaded anew each
// time the window is shown.
class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent = nullptr);

    // Where the page is looked for; the program's folder by default.
    void SetHelpFolder(const QString& folder) { folder_ = folder; }
    QString HelpFile() const;
    QString ShownText() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void LoadPage();

    QTextBrowser* browser_ = nullptr;
    QString folder_;
};

}  // namespace qz::ui
