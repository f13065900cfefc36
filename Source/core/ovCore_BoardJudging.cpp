#include "core/ovCore_BoardJudging.h"

#include <QThreadPool>

namespace {
struct ReadPool : QThreadPool
{
    ReadPool() { setMaxThreadCount(1); }
};
Q_GLOBAL_STATIC(ReadPool, s_reads)
} // namespace

ovCore_BoardJudging::Judge& ovCore_BoardJudging::judge()
{
    static Judge installed;
    return installed;
}

ovCore_BoardJudging::JudgeListed& ovCore_BoardJudging::judgeListed()
{
    static JudgeListed installed;
    return installed;
}

QThreadPool* ovCore_BoardJudging::readPool()
{
    return s_reads();
}
