#include "core/ovCore_BoardJudging.h"

ovCore_BoardJudging::Judge& ovCore_BoardJudging::judge()
{
    static Judge installed;
    return installed;
}
