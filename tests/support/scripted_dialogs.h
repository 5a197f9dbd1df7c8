#pragma once

// Answers message boxes and file dialogs from queues and records every request, so window
// tests never block on a modal box.

#include "uicommon/messages.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <vector>

namespace qeb::test {

// Installs itself as the dialog seam for its lifetime.
class ScriptedDialogs final : public UserDialogs
{
public:
    struct Message
    {
        QString text;
        QString caption;
        MsgKind kind;
        int buttons;
    };
    enum class FileRequest { Open, Save };
    struct Dialog
    {
        FileRequest request;
        QString filter;
        QString folder;
    };

    ScriptedDialogs() { setUserDialogs(this); }
    ~ScriptedDialogs() override { setUserDialogs(nullptr); }
    ScriptedDialogs(const ScriptedDialogs &) = delete;
    ScriptedDialogs &operator=(const ScriptedDialogs &) = delete;

    // Queued answers are used first; then the defaults.
    std::deque<int> answers;
    std::deque<QString> fileNames;
    int defaultAnswer = kResultOK;
    QString defaultFileName; // empty: the dialog is cancelled

    std::vector<Message> messages;
    std::vector<Dialog> dialogs;

    int message(const QString &text, const QString &caption, MsgKind kind, int buttons) override
    {
        messages.push_back({text, caption, kind, buttons});
        return take(answers, defaultAnswer);
    }
    QString openFileName(QWidget *, const QString &filter, const QString &folder) override
    {
        dialogs.push_back({FileRequest::Open, filter, folder});
        return take(fileNames, defaultFileName);
    }
    QString saveFileName(QWidget *, const QString &filter, const QString &folder) override
    {
        dialogs.push_back({FileRequest::Save, filter, folder});
        return take(fileNames, defaultFileName);
    }

    QStringList texts() const
    {
        QStringList out;
        for (const Message &m : messages)
            out << m.text;
        return out;
    }
    void clear()
    {
        messages.clear();
        dialogs.clear();
    }

private:
    template <typename T> static T take(std::deque<T> &queue, const T &fallback)
    {
        if (queue.empty())
            return fallback;
        T value = queue.front();
        queue.pop_front();
        return value;
    }
};

} // namespace qeb::test
