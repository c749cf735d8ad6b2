// Preloaded into the ThreadSanitizer test run (scripts/sanitize). The system's
// Qt libraries are not instrumented, so ThreadSanitizer does not see the
// ordering that QMutex, QSemaphore and the end of a QThread give, and would
// report every access guarded by them as a race. This library puts itself in
// front of those Qt functions (as called from the program and the tests),
// calls the real ones and tells ThreadSanitizer about the ordering they
// provide. Accesses that no such primitive orders are still reported.

#include <QCoreApplication>
#include <QMutex>
#include <QSemaphore>
#include <QThread>
#include <QDeadlineTimer>
#include <dlfcn.h>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>

extern "C" void __tsan_acquire(void *addr);
extern "C" void __tsan_release(void *addr);

namespace {

template <typename F> F real(const char *name)
{
    void *symbol = dlsym(RTLD_NEXT, name);
    if (!symbol) {
        std::fprintf(stderr, "tsan_qt: %s not found\n", name);
        std::abort();
    }
    return reinterpret_cast<F>(symbol);
}

std::mutex watchedLock;
std::set<const QThread *> watched;

// The finishing thread emits finished() itself, after run() returned and
// before wait() can return; a direct connection there marks the end.
void watchEnd(QThread *thread)
{
    {
        std::lock_guard<std::mutex> guard(watchedLock);
        if (!watched.insert(thread).second)
            return;
    }
    QObject::connect(thread, &QThread::finished, thread, [thread] { __tsan_release(thread); }, Qt::DirectConnection);
    QObject::connect(thread, &QObject::destroyed, [thread] {
        std::lock_guard<std::mutex> guard(watchedLock);
        watched.erase(thread);
    });
}

// Posted events. Qt orders a post before the delivery of every event that
// comes after it, under a lock of its own that ThreadSanitizer does not see;
// the program posts through queued signals (the capture thread's
// hand-over) and invokeMethod. Every such post is ordered after the posts
// before it and releases this token; every event the main thread delivers
// acquires it first (an application event filter that goes before the
// program's own), so what a thread did before it posted is ordered before
// what the receiver does with the event.
char postedEvents;

class DeliveryFilter : public QObject
{
protected:
    bool eventFilter(QObject *, QEvent *) override
    {
        __tsan_acquire(&postedEvents);
        return false;
    }
};

DeliveryFilter *deliveryFilter = nullptr;

void installDeliveryFilter(QObject *application)
{
    static auto f = real<void (*)(QObject *, QObject *)>("_ZN7QObject18installEventFilterEPS_");
    if (!deliveryFilter) {
        deliveryFilter = new DeliveryFilter;
        deliveryFilter->moveToThread(application->thread());
    }
    // The filter installed last goes first.
    f(application, deliveryFilter);
}

void posted()
{
    __tsan_release(&postedEvents);
    QCoreApplication *application = QCoreApplication::instance();
    if (application && !deliveryFilter && QThread::currentThread() == application->thread())
        installDeliveryFilter(application);
}

} // namespace

void QObject::installEventFilter(QObject *filter)
{
    static auto f = real<void (*)(QObject *, QObject *)>("_ZN7QObject18installEventFilterEPS_");
    f(this, filter);
    if (this == QCoreApplication::instance() && deliveryFilter && filter != deliveryFilter)
        installDeliveryFilter(this);
}

void QMetaObject::activate(QObject *sender, const QMetaObject *m, int localSignalIndex, void **argv)
{
    static auto f = real<void (*)(QObject *, const QMetaObject *, int, void **)>("_ZN11QMetaObject8activateEP7QObjectPKS_iPPv");
    __tsan_acquire(&postedEvents);
    f(sender, m, localSignalIndex, argv);
    posted();
}

bool QMetaObject::invokeMethodImpl(QObject *object, QtPrivate::QSlotObjectBase *slot, Qt::ConnectionType type,
                                   void *ret)
{
    static auto f = real<bool (*)(QObject *, QtPrivate::QSlotObjectBase *, Qt::ConnectionType, void *)>(
        "_ZN11QMetaObject16invokeMethodImplEP7QObjectPN9QtPrivate15QSlotObjectBaseEN2Qt14ConnectionTypeEPv");
    __tsan_acquire(&postedEvents);
    const bool ok = f(object, slot, type, ret);
    posted();
    return ok;
}

void QMutex::lock() QT_MUTEX_LOCK_NOEXCEPT
{
    static auto f = real<void (*)(QMutex *)>("_ZN6QMutex4lockEv");
    f(this);
    __tsan_acquire(this);
}

bool QMutex::tryLock(int timeout) QT_MUTEX_LOCK_NOEXCEPT
{
    static auto f = real<bool (*)(QMutex *, int)>("_ZN6QMutex7tryLockEi");
    const bool locked = f(this, timeout);
    if (locked)
        __tsan_acquire(this);
    return locked;
}

void QMutex::unlock() noexcept
{
    static auto f = real<void (*)(QMutex *)>("_ZN6QMutex6unlockEv");
    __tsan_release(this);
    f(this);
}

void QSemaphore::acquire(int n)
{
    static auto f = real<void (*)(QSemaphore *, int)>("_ZN10QSemaphore7acquireEi");
    f(this, n);
    __tsan_acquire(this);
}

bool QSemaphore::tryAcquire(int n)
{
    static auto f = real<bool (*)(QSemaphore *, int)>("_ZN10QSemaphore10tryAcquireEi");
    const bool ok = f(this, n);
    if (ok)
        __tsan_acquire(this);
    return ok;
}

bool QSemaphore::tryAcquire(int n, int timeout)
{
    static auto f = real<bool (*)(QSemaphore *, int, int)>("_ZN10QSemaphore10tryAcquireEii");
    const bool ok = f(this, n, timeout);
    if (ok)
        __tsan_acquire(this);
    return ok;
}

void QSemaphore::release(int n)
{
    static auto f = real<void (*)(QSemaphore *, int)>("_ZN10QSemaphore7releaseEi");
    __tsan_release(this);
    f(this, n);
}

void QThread::start(QThread::Priority priority)
{
    static auto f = real<void (*)(QThread *, QThread::Priority)>("_ZN7QThread5startENS_8PriorityE");
    watchEnd(this);
    f(this, priority);
}

bool QThread::wait(QDeadlineTimer deadline)
{
    static auto f = real<bool (*)(QThread *, QDeadlineTimer)>("_ZN7QThread4waitE14QDeadlineTimer");
    const bool done = f(this, deadline);
    if (done)
        __tsan_acquire(this);
    return done;
}

bool QThread::wait(unsigned long time)
{
    static auto f = real<bool (*)(QThread *, unsigned long)>("_ZN7QThread4waitEm");
    const bool done = f(this, time);
    if (done)
        __tsan_acquire(this);
    return done;
}

bool QThread::isFinished() const
{
    static auto f = real<bool (*)(const QThread *)>("_ZNK7QThread10isFinishedEv");
    const bool finished = f(this);
    if (finished)
        __tsan_acquire(const_cast<QThread *>(this));
    return finished;
}

bool QThread::isRunning() const
{
    static auto f = real<bool (*)(const QThread *)>("_ZNK7QThread9isRunningEv");
    const bool running = f(this);
    if (!running)
        __tsan_acquire(const_cast<QThread *>(this));
    return running;
}
