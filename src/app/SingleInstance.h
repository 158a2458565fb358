#pragma once

#include <QString>
#include <memory>

class QLockFile;

// One program per machine user: a lock file stands in for the named system
// mutex "newmutex". A lock left by a crashed program is taken over.
class SingleInstance final
{
public:
    // The lock of the program; tests name their own.
    static QString defaultLockPath();

    explicit SingleInstance(const QString &lockPath = defaultLockPath());
    ~SingleInstance();

    // False only when another running program holds the lock.
    bool acquired() const { return m_acquired; }

private:
    std::unique_ptr<QLockFile> m_lock;
    bool m_acquired = false;
};
