// The test support's way of running a built program as another user, from a build folder that
// others may not enter (a clone in /root or in a home folder of mode 700).

#include "tests/app/cli_support.h"
#include "tests/support/run_as_user.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

TEST(RunAsUser, RunsAProgramFromAClosedFolderAsThatUser)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can run a program as another user";

    // A build folder inside a folder of mode 700, as in a clone under /root.
    QTemporaryDir closed;
    ASSERT_TRUE(closed.isValid());
    ASSERT_EQ(::chmod(QFile::encodeName(closed.path()).constData(), 0700), 0);
    ASSERT_TRUE(QDir(closed.path()).mkpath("build/app"));
    const QString program = closed.filePath("build/app/qeb");
    ASSERT_TRUE(QFile::copy(QStringLiteral(QEB_CLI), program));
    EXPECT_EQ(qeb::test::firstClosedFolder(program), closed.path());

    // A program file that only root may read, in a folder anybody may enter: the run as
    // nobody is refused, so the program really ran as nobody.
    QTemporaryDir open;
    ASSERT_TRUE(open.isValid());
    ASSERT_EQ(::chmod(QFile::encodeName(open.path()).constData(), 0755), 0);
    const QString secret = open.filePath("secret.qeb");
    QFile file(secret);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("00  00  Port 0\r\n");
    file.close();
    ASSERT_EQ(::chmod(QFile::encodeName(secret).constData(), 0600), 0);

    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    qeb::test::UserRun run = qeb::test::runAsUser(program, {"--version"}, env);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.rfind("qeb " QEB_VERSION, 0), 0u) << run.out;

    run = qeb::test::runAsUser(program, {"check", secret}, env);
    EXPECT_EQ(run.status, 2) << run.out;
    EXPECT_EQ(run.err, "Cannot open file \"" + secret.toStdString() + "\". Permission denied.\n");
}

} // namespace
