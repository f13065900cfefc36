#include "core/ovCore_BoardJudging.h"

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
