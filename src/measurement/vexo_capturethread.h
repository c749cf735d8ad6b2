#ifndef VEXO_CAPTURETHREAD_H
#define VEXO_CAPTURETHREAD_H
// Placeholder: replaced by the capture thread.
#include <QMutex>
#include <QSemaphore>
#include <QThread>
#include <QVector>
#include <atomic>
class Vexo_CaptureThread : public QThread
{
public:
    QVector<int> samples;
    QVector<int> readBuffer;
    QSemaphore readySamples;
    QSemaphore freeRoom;
    QMutex readLock;
    QMutex bufferLock;
    std::atomic<bool> stopRequested{false};
    int streamTotal = 2048;
    int streamBlock = 2048;
    int blockSize = 128;
    int blockLimit = 1;
    int startDelay = 0;
    int mode = 2;
protected:
    void run() override {}
};
#endif
