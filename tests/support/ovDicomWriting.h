// DICOM files written by DCMTK itself, as a modality or img2dcm writes them: a grey picture's
// module, its pixels native or coded by DCMTK's own coders, a JPEG stream wrapped as one frame.
// A test that codes the compressed kinds registers their coders itself (the program registers
// only the decoders).
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcpixel.h>
#include <dcmtk/dcmdata/dcpixseq.h>
#include <dcmtk/dcmdata/dcpxitem.h>
#include <dcmtk/dcmdata/dcrlerp.h>
#include <dcmtk/dcmdata/dctk.h>
#include <dcmtk/dcmjpeg/djrplol.h>
#include <dcmtk/dcmjpeg/djrploss.h>
#include <dcmtk/dcmjpls/djrparam.h>

#include <opencv2/core.hpp>

namespace ovTest {
// The module of an unsigned grey secondary capture of `bits` bits; the rows and columns are what
// the header claims, whatever pixels follow.
inline void describeGrey(DcmDataset* ds, Uint16 rows, Uint16 columns, int bits, const char* photometric = "MONOCHROME2",
                         const char* instance = "1.2.826.0.1.3680043.2.1143.75")
{
    ds->putAndInsertString(DCM_SOPClassUID, UID_SecondaryCaptureImageStorage);
    ds->putAndInsertString(DCM_SOPInstanceUID, instance);
    ds->putAndInsertUint16(DCM_Rows, rows);
    ds->putAndInsertUint16(DCM_Columns, columns);
    ds->putAndInsertUint16(DCM_SamplesPerPixel, 1);
    ds->putAndInsertString(DCM_PhotometricInterpretation, photometric);
    ds->putAndInsertUint16(DCM_BitsAllocated, Uint16(bits));
    ds->putAndInsertUint16(DCM_BitsStored, Uint16(bits));
    ds->putAndInsertUint16(DCM_HighBit, Uint16(bits - 1));
    ds->putAndInsertUint16(DCM_PixelRepresentation, 0);
}

// The grey pixels (8 or 16 bits) as native pixel data.
inline void putGreyPixels(DcmDataset* ds, const cv::Mat& grey)
{
    const cv::Mat whole = grey.isContinuous() ? grey : grey.clone();
    if (whole.depth() == CV_16U)
        ds->putAndInsertUint16Array(DCM_PixelData, whole.ptr<Uint16>(), unsigned(whole.total()));
    else
        ds->putAndInsertUint8Array(DCM_PixelData, whole.ptr<Uint8>(), unsigned(whole.total()));
}

// The native pixels coded by DCMTK's coders for a compressed `xfer` (JPEG lossless, baseline and
// extended at quality 95, RLE, JPEG-LS lossless); nothing to do for the other kinds. False when
// DCMTK cannot code or write them.
inline bool codeAs(DcmDataset* ds, E_TransferSyntax xfer)
{
    DJ_RPLossless lossless;
    DJ_RPLossy lossy(95);
    DcmRLERepresentationParameter rle;
    DJLSRepresentationParameter jpegLs(2, OFTrue);
    const DcmRepresentationParameter* parameters = nullptr;
    switch (xfer)
    {
    case EXS_JPEGProcess14SV1:
        parameters = &lossless;
        break;
    case EXS_JPEGProcess1:
    case EXS_JPEGProcess2_4:
        parameters = &lossy;
        break;
    case EXS_RLELossless:
        parameters = &rle;
        break;
    case EXS_JPEGLSLossless:
        parameters = &jpegLs;
        break;
    default:
        break;
    }
    return !parameters || (ds->chooseRepresentation(xfer, parameters).good() && ds->canWriteXfer(xfer));
}

// A JPEG stream as the one frame of the pixel data (behind an empty offset table), as it stands
// in a file of the JPEG baseline syntax; padded to an even length. False when DCMTK refuses it.
inline bool putJpegFrame(DcmDataset* ds, QByteArray jpeg, E_TransferSyntax syntax = EXS_JPEGProcess1)
{
    if (jpeg.size() % 2)
        jpeg.append(char(0));
    auto* sequence = new DcmPixelSequence(DcmTag(DCM_PixelSequenceTag));
    sequence->insert(new DcmPixelItem(DcmTag(DCM_Item, EVR_OB)));
    DcmOffsetList offsets;
    if (sequence->storeCompressedFrame(offsets, reinterpret_cast<Uint8*>(jpeg.data()), Uint32(jpeg.size()), 0).bad())
    {
        delete sequence;
        return false;
    }
    auto* pixelData = new DcmPixelData(DCM_PixelData);
    pixelData->putOriginalRepresentation(syntax, nullptr, sequence);
    ds->insert(pixelData);
    return true;
}

// The file written to `path` in `xfer` and read back; `dataSetOnly` leaves out the preamble and
// the meta header. Empty when it could not be written.
inline QByteArray savedDicom(DcmFileFormat& file, E_TransferSyntax xfer, const QString& path, bool dataSetOnly = false)
{
    const QByteArray name = QFile::encodeName(path);
    const OFCondition written =
        dataSetOnly ? file.getDataset()->saveFile(name.constData(), xfer) : file.saveFile(name.constData(), xfer);
    if (written.bad())
        return QByteArray();
    QFile saved(path);
    return saved.open(QIODevice::ReadOnly) ? saved.readAll() : QByteArray();
}
} // namespace ovTest
