// Remote-control datagrams as the server and its clients read them: the request and reply
// headers, the payload's fields, and the commands that only read or change what is open.
// Commands that load or write files take their paths from the payload; they are parsed here but
// not carried out, so a run never reads or writes files it happens to name.
#include "ovFuzzSupport.h"

#include "platform/ovRemoteProtocol.h"
#include "remote/VTask.h"

#include <cstdlib>

namespace {
bool onlyReadsOrChangesWhatIsOpen(quint16 command)
{
    switch (command)
    {
    case ovRemote::RemoveImage:
    case ovRemote::RemoveAllImages:
    case ovRemote::InspectImage:
    case ovRemote::Calibration:
    case ovRemote::ShowImage:
    case ovRemote::GetVersion:
    case ovRemote::GetAllTemplateNames:
    case ovRemote::GetDefectInfo:
    case ovRemote::GetRoiList:
    case ovRemote::GetAllImageIds:
    case ovRemote::AutoInspectionStopped:
    case ovRemote::Feedback:
        return true;
    default:
        return false;
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ovFuzz::start();
    const QByteArray datagram = ovFuzz::bytes(data, size);

    ovRemote::Reply reply;
    if (ovRemote::decodeReply(datagram, &reply) && reply.length <= 0 && !reply.text.isEmpty())
        std::abort(); // a reply that announces no text has none

    ovRemote::Request request;
    if (ovRemote::decodeRequest(datagram, &request) != ovRemote::RequestError::None)
        return 0;
    // What was taken is exactly what the header announced.
    if (request.length < 0 || request.payload.size() != request.length ||
        ovRemote::kHeaderSize + request.length > datagram.size())
        std::abort();

    const QString payload = ovRemote::decodePayload(request.payload);
    for (const QString& field : ovRemote::splitFields(payload, true))
        (void)VTask::isSafeOutputPath(field);
    (void)ovRemote::splitFields(payload, false);

    VTask task(request);
    if (onlyReadsOrChangesWhatIsOpen(request.command))
    {
        task.execute();
        ovRemote::Reply answer;
        if (!ovRemote::decodeReply(task.reply(), &answer) || answer.id != request.id)
            std::abort(); // every reply can be read back by a client
    }
    else
    {
        task.parse();
    }
    return 0;
}
