#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>

class QProcess;
class QTemporaryDir;
class QTimer;

// Which kind of slide file a path names, by its extension.
enum class SlideFileKind { Pdf, Presentation, Unknown };
SlideFileKind SlideFileKindOf(const QString &path);
// LibreOffice's import filter for a presentation; forcing it keeps a damaged
// file from being read as plain text and "converted" into pages of garbage.
QString SlideImportFilter(const QString &path);
// The cache file name of a converted deck: changes whenever the path, the
// size or the modification time of the source changes.
QString SlideCacheName(const QString &absolutePath, qint64 size, const QDateTime &modified);
// A slide message in the run's language (section PagScrn), the built-in text
// where the language file has none; %1, %2 take args in order, and an
// argument the text has no place for is added at its end.
QString SlideText(const char *key, const QString &builtIn, const QStringList &args = {});

// Turns a presentation into PDF with LibreOffice run headless in a separate
// process, so the window thread never waits on it. Converted decks are kept in
// a private cache; a PDF is handed back as it is. One conversion at a time.
// A deck is untrusted: LibreOffice runs in a bubblewrap sandbox without
// network, seeing only the system read-only, the deck's folder read-only and
// its own output and profile folders, with macros off. Without the sandbox
// nothing is converted.
class SlideConverter final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SlideConverter)
public:
    explicit SlideConverter(QObject *parent = nullptr);
    ~SlideConverter() override;

    // The Debian package that brings the converter.
    static QString packageName() { return QStringLiteral("libreoffice-impress-nogui"); }
    // The converter program: the given path, or "soffice" from PATH when empty.
    // Tests point it at a missing or fake program.
    static void setProgram(const QString &program);
    static QString program();
    // The Debian package and program of the sandbox; tests point the
    // program at a missing or failing one.
    static QString sandboxPackageName() { return QStringLiteral("bubblewrap"); }
    static void setSandboxProgram(const QString &program);
    static QString sandboxProgram();
    // The sandbox's command line around the converter's: system read-only,
    // readable the given folders, writable the others, no network.
    static QStringList SandboxArguments(const QStringList &readable, const QStringList &writable);
    // Where converted decks are kept; a folder under the user's cache by default.
    static void setCacheFolder(const QString &folder);
    static QString cacheFolder();

    // Nominal limit in ms (through the timing module) before the converter is stopped.
    void setTimeLimit(int nominalMs) { m_timeLimitMs = nominalMs; }
    bool busy() const { return m_process != nullptr; }

    // Starts a conversion; ends with finished() or failed(), never inside this
    // call. A PDF or a deck already in the cache finishes on the next turn of
    // the event loop. A call while busy stops the running conversion first.
    void convert(const QString &file);
    void cancel();

Q_SIGNALS:
    void finished(const QString &source, const QString &pdf);
    void failed(const QString &source, const QString &message);

private:
    void processEnded();
    void timedOut();
    void fail(const QString &message);
    void stopProcess();

    QString m_source;
    QString m_target;
    QProcess *m_process = nullptr;
    QTimer *m_limit = nullptr;
    QTemporaryDir *m_work = nullptr;
    int m_timeLimitMs = 120000;
};
