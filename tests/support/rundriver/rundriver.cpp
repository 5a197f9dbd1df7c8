// A user who starts a programming run at once, loaded into the desktop program under test as a
// Qt input plugin (QT_QPA_GENERIC_PLUGINS=qebrundriver, with this folder's parent on
// QT_PLUGIN_PATH): once the main window is shown it clicks Start, and once the port is open,
// Start Programing. A message box the program shows instead is written to stderr.

#include <QAbstractButton>
#include <QApplication>
#include <QGenericPlugin>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {

class RunDriver final : public QObject
{
public:
    RunDriver()
    {
        connect(&m_look, &QTimer::timeout, this, &RunDriver::look);
        m_look.start(50);
    }

private:
    template <typename T> T *find(const char *name) const
    {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (!top->isVisible())
                continue;
            if (auto *found = top->findChild<T *>(QLatin1String(name)))
                return found;
        }
        return nullptr;
    }

    void look()
    {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (auto *box = qobject_cast<QMessageBox *>(top); box && box->isVisible()) {
                std::fprintf(stderr, "rundriver: message: %s\n", qPrintable(box->text()));
                m_look.stop();
                return;
            }
        }
        QAbstractButton *start = find<QAbstractButton>("StartBtn");
        QAbstractButton *program = find<QAbstractButton>("ProgBtn");
        if (!start || !program)
            return;
        if (!m_startClicked) {
            m_startClicked = true;
            start->click();
            return;
        }
        if (program->isEnabled()) {
            program->click();
            std::fprintf(stderr, "rundriver: run started\n");
            m_look.stop();
        }
    }

    QTimer m_look;
    bool m_startClicked = false;
};

class RunDriverPlugin final : public QGenericPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "rundriver.json")
public:
    QObject *create(const QString &, const QString &) override { return new RunDriver; }
};

} // namespace

#include "rundriver.moc"
