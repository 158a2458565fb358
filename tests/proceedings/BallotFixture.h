#pragma once

#include "../app/AppFixture.h"

#include "app/MainWindow.h"
#include "link/HostFrame.h"
#include "proceedings/FilePage.h"
#include "proceedings/VotePage.h"
#include "screen/AudienceWindow.h"
#include "store/DataModule.h"

#include <QComboBox>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>

// The main window with a host on the pty, signed in, on the proposal page.
struct BallotFixture : AppFixture
{
    MainWindow &vote;
    FilePage &file;
    VotePage &page;

    explicit BallotFixture(double timeScale = 0.25)
        : AppFixture(timeScale), vote(app->mainWindow()), file(vote.filePage()), page(vote.votePage())
    {
        connectHost();
        vote.show();
        vote.ShowPage(2);
        app->state().SignInDone = true;
        app->state().SignedInCount = 20;
        app->state().ExpectedCount = 40;
    }

    // A new proposal of this type through the page; it becomes the selection.
    void addProposal(int type, const QString &title = QStringLiteral("提案"))
    {
        file.RichEdit_FileName->setPlainText(title);
        file.RichEdit_FileTxt->setPlainText(title + QStringLiteral(" 内容"));
        file.ComboBox_FileMode->setCurrentIndex(type);
        dialogs.answers.enqueue(true);
        QTest::mouseClick(file.Bitn_SaveFile, Qt::LeftButton);
    }

    // The host answers a ballot command; waits until the reply was handled
    // (every ballot reply ends its operation), however loaded the machine is.
    void reply(const QByteArray &bytes)
    {
        host.write(bytes);
        QTRY_VERIFY_WITH_TIMEOUT(link().OperationTag() == Tag::DoNothing, 30000);
    }

    void enter() { QTest::mouseClick(file.Btn_SeleVoteList, Qt::LeftButton); }

    // Starts the ballot; its start frame stays on the wire and its timers run.
    void start() { QTest::mouseClick(page.Btn_VoteStart, Qt::LeftButton); }

    QString field(const char *name) const { return fieldOf(page.BallotProposal, name); }
    QString fieldOf(int proposal, const char *name) const
    {
        DataModule &db = app->data();
        db.FindProposal(proposal);
        const TableCursor &t = db.voteFile();
        return t.fieldIsNull(QString::fromLatin1(name)) ? QStringLiteral("<null>")
                                                        : t.fieldAsText(QString::fromLatin1(name));
    }

    QString screenText() const { return app->audience().RichEdit_View->toPlainText(); }
};

inline QByteArray Frame(CommandPair pair)
{
    return HostFrame(pair.command, pair.value);
}

inline QString VoteText(const char *key)
{
    return ReadLangText(QStringLiteral("PageVote"), QString::fromLatin1(key));
}
