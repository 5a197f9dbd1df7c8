#pragma once

// The About window: product name, version text, logo and the links into the user manual.

#include <QDialog>
#include <QUrl>

#include <functional>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace qeb {

// Created once at start and shown modally from the main window's View menu.
class TFormAbout final : public QDialog
{
    Q_OBJECT
public:
    // Hands a page to the desktop; returns whether it could.
    using UrlOpener = std::function<bool(const QUrl &)>;

    explicit TFormAbout(QWidget *mainWindow = nullptr);

    void setUrlOpener(UrlOpener opener);

    // Shows the window modally without blocking, in the middle of the main window.
    void showModal();

    void Image1Click();
    void Label2Click();
    void OKButtonClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void openManualPage(const char *page);

    QFrame *m_panel;
    QLabel *m_logo;
    QSize m_logoSize;
    QLabel *m_link;
    QPlainTextEdit *m_memo;
    QPushButton *m_ok;
    UrlOpener m_open;
};

} // namespace qeb
