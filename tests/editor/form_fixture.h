#pragma once

// A shown main window whose messages and file dialogs are answered by a script, and the
// user's gestures on it.

#include "editor/listingview.h"
#include "editor/mainwindow.h"
#include "tests/support/scripted_dialogs.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qeb::test {

// Names table cases after their name field.
struct CaseName
{
    template <typename Info> std::string operator()(const Info &test) const
    {
        return test.param.name;
    }
};

class FormTest : public ::testing::Test
{
public:
    FormTest()
    {
        form.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
    }

    void click(QAbstractButton *button) { QTest::mouseClick(button, Qt::LeftButton); }

    // Chooses an item as the user does: the selector shows it and reports the choice.
    void choose(QComboBox *box, int index)
    {
        ASSERT_LT(index, box->count());
        box->setCurrentIndex(index);
        emit box->activated(index);
    }

    void clickLine(int row)
    {
        ListingView *view = form.ListBox1;
        ASSERT_LT(row, view->count());
        view->scrollToRow(row);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->rowRect(row).center());
    }

    // Replaces the listing with these lines as if read from a file, last line selected.
    void loadLines(const std::vector<std::string> &lines)
    {
        const QString path = writeFile("loaded.qeb", lines);
        ASSERT_TRUE(form.loadDocument(path));
    }

    QString writeFile(const QString &name, const std::vector<std::string> &lines)
    {
        std::string bytes;
        for (const std::string &line : lines)
            bytes += line + "\r\n";
        return writeBytes(name, bytes);
    }

    QString writeBytes(const QString &name, const std::string &bytes)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
        return path;
    }

    static std::string readBytes(const QString &path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return "<missing>";
        return file.readAll().toStdString();
    }

    // What the listing shows, row by row.
    std::vector<std::string> shownLines() const
    {
        std::vector<std::string> rows;
        for (int i = 0; i < form.ListBox1->count(); ++i)
            rows.push_back(form.ListBox1->rowText(i).toStdString());
        return rows;
    }

    std::string commandText() const { return form.CommandBox->currentText().toStdString(); }
    std::string valueText() const { return form.ValueBox->currentText().toStdString(); }

    ScriptedDialogs dialogs;
    QTemporaryDir dir;
    TForm1 form;
};

} // namespace qeb::test
