#include "shell/ovAbout.h"

#include "base/ovLog.h"
#include "base/ovSettings.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QUrl>
#include <QVBoxLayout>

namespace {
const char* const kDownloadPage = "https://www.kelm-xray.example/orvi/download";
const char* const kProductPage = "https://www.kelm-xray.example/orvi";
const char* const kMakerSite = "https://www.kelm-xray.example";
} // namespace

ovAbout::ovAbout(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ovAbout"));
    resize(448, 284);
    setWindowTitle(tr("About"));
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(6);
    layout->setContentsMargins(11, 11, 11, 11);

    // Made without a parent; addLayout() below hands it to the dialog's layout, which then owns
    // it. The two grids work the same way.
    auto* logoRow = new QHBoxLayout;
    label = new QLabel(this);
    label->setObjectName(QStringLiteral("label"));
    label->setMaximumSize(135, 38);
    // The logo is stretched to the label's size, at most 135 by 38 pixels, without regard to its
    // proportions.
    label->setScaledContents(true);
    label->setPixmap(QPixmap(QStringLiteral(":/ORVI/Icons/ORVI_Logo.png")));
    logoRow->addWidget(label);
    logoRow->addStretch();
    layout->addLayout(logoRow);

    auto* grid2 = new QGridLayout;
    grid2->setObjectName(QStringLiteral("gridLayout_2"));
    auto* versionCaption = new QLabel(tr("Version : "), this);
    versionCaption->setObjectName(QStringLiteral("label_4"));
    label_version = new QLabel(this);
    label_version->setObjectName(QStringLiteral("label_version"));
    label_changelogs = new QLabel(this);
    label_changelogs->setObjectName(QStringLiteral("label_changelogs"));
    label_changelogs->setTextFormat(Qt::RichText);
    label_changelogs->setOpenExternalLinks(true);
    auto* downloadCaption = new QLabel(tr("Download : "), this);
    downloadCaption->setObjectName(QStringLiteral("label_8"));
    label_download = new QLabel(this);
    label_download->setObjectName(QStringLiteral("label_download"));
    label_download->setTextFormat(Qt::RichText);
    label_download->setOpenExternalLinks(true);
    // The link mask stays beside the selection flags because these flags replace the label's
    // defaults: without it the address could be copied but no longer clicked.
    label_download->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard |
                                            Qt::LinksAccessibleByMouse);
    // One arg() call fills both %1 markers, so the link target and the visible address cannot
    // differ.
    label_download->setText(QStringLiteral("<a href=\"%1\">%1</a>").arg(QLatin1String(kDownloadPage)));
    grid2->addWidget(versionCaption, 0, 0);
    grid2->addWidget(label_version, 0, 1);
    grid2->addWidget(label_changelogs, 0, 2);
    grid2->addWidget(downloadCaption, 1, 0);
    grid2->addWidget(label_download, 1, 1, 1, 2);
    layout->addLayout(grid2);

    auto* grid = new QGridLayout;
    grid->setObjectName(QStringLiteral("gridLayout"));
    // The expanding spacer takes the spare height, so the notice stays at the bottom when the
    // dialog grows.
    grid->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 0, 0);
    label_copyrights = new QLabel(this);
    label_copyrights->setObjectName(QStringLiteral("label_copyrights"));
    label_copyrights->setTextFormat(Qt::RichText);
    label_copyrights->setAlignment(Qt::AlignCenter);
    label_copyrights->setOpenExternalLinks(true);
    label_copyrights->setTextInteractionFlags(Qt::TextBrowserInteraction);
    // Both addresses go into a single arg() call, which replaces the markers in one pass; a
    // percent sign inside the first address is not taken for a marker.
    label_copyrights->setText(QStringLiteral("<p><a href=\"%1\">ORVI</a></p><p><a href=\"%2\">KELM</a></p>"
                                             "<p>Copyright &copy; KELM. All rights reserved.</p>")
                                  .arg(QLatin1String(kProductPage), QLatin1String(kMakerSite)));
    grid->addWidget(label_copyrights, 1, 0);
    layout->addLayout(grid);

    auto* buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    connect(buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttonBox);
    // Changing window flags hides a widget that is already visible, so this belongs here, before
    // the dialog is shown.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    // Read once: a later change of the setting appears only in a newly built dialog.
    label_version->setText(ovSettings::instance()->value(QStringLiteral("ORVI_Version")).toString());
    ovLog::instance()->showLogInfo(QStringLiteral("  : %1 ").arg(installFolderText()), 7);
}

ovAbout::~ovAbout() = default;

QString ovAbout::installFolderText()
{
    // The real install folder (a build tree or the installed prefix), percent-encoded.
    return QString::fromLatin1(
        QUrl::fromLocalFile(QCoreApplication::applicationDirPath()).toEncoded(QUrl::FullyEncoded));
}
