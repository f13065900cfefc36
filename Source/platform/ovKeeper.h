#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>

class QTimer;

// The one retry of every store that keeps writes: each store says whether something waits and
// how to try it again; every kRetryMs the stores with something waiting try, in the order they
// registered. A store of results also says whether anything of it is neither written nor kept in
// a file the next start reads: a request whose result is among those is not acknowledged. GUI
// thread only.
class ovKeeper : public QObject
{
    Q_OBJECT
public:
    static ovKeeper* instance();
    static constexpr int kRetryMs = 1000;

    // `owner` stands for the store: it is forgotten once `owner` is gone.
    void add(QObject* owner, std::function<bool()> hasWaiting, std::function<void()> retry);
    // `unkept` says whether the store holds results that are neither written nor kept in a synced
    // file; only stores of results give one.
    void add(QObject* owner, std::function<bool()> hasWaiting, std::function<void()> retry,
             std::function<bool()> unkept);
    // Something new waits: the retry runs until nothing does.
    void wake();
    bool isRunning() const;
    // Tries every store now (tests, and the tick).
    void retryNow();
    // Whether any store holds results that are lost should the program end now.
    bool holdsUnkept() const;

private:
    ovKeeper();
    struct Store
    {
        QPointer<QObject> owner;
        std::function<bool()> hasWaiting;
        std::function<void()> retry;
        std::function<bool()> unkept;
    };
    QList<Store> m_stores;
    QTimer* m_timer = nullptr;
    bool m_retrying = false;
};
