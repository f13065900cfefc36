#include "core/ovCore_BoardJudging.h"

#include "base/ovExecutor.h"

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

ovWorkPool* ovCore_BoardJudging::readPool()
{
    // One file at a time; the executor ends it with the program.
    static const std::shared_ptr<ovWorkPool> reads =
        ovExecutor::instance()->makePool(QStringLiteral("board reads"), 1, ovExecutor::Stage::Work);
    return reads.get();
}
