/*
 * Builds the brand and connection form in code, keeps its controls in step with the chosen brand,
 * and runs one connection test at a time through the link. A brand or type choice goes through
 * UpdateControls; the test button goes through ConnectDso, which locks the buttons with SetTesting
 * and gets its answer in TestDone. The m_testing flag gates the test, OK, Cancel and closing, so
 * the dialog stays open while a result is outstanding. A test writes only the connected state and
 * channel count into the settings copy; brand, type, address and model text follow at OK.
 */
#include "dso/ui/cLaSetDsoStackDlg.h"

#include "app/kit/MessageHelpers.h"

#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace dsodlg {

// The combo box index is used directly as the brand number, so the order here must follow the
// DsoBrand values. The context of the marked text must be the class name, because tr() in
// BuildForm looks it up there; the unmarked names come back from tr() unchanged.
const char *const kBrandTexts[DsoBrandCount] = {
    QT_TRANSLATE_NOOP("cLaSetDsoStackDlg", "Emulation"), "KELVARIS", "Agilent", "HAMEG", "Keysight", "LeCroy",
    "Rohde & Schwarz", "Tektronix"};

const char *const kTitle = "Tracemole";
// The title of the boxes in which a driver reports (its failed open).
const char *const kDriverTitle = "Error";

} // namespace dsodlg

cLaSetDsoStackDlg::cLaSetDsoStackDlg(const DsoStackSettings &settings, DsoStackLink *link, QWidget *parent)
    : QDialog(parent), m_settings(settings), m_link(link)
{
    // The form has to exist first: UpdateControls writes to its widgets, and the slot connection
    // at the end searches the children by object name.
    BuildForm();
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    if (!m_settings.Valid)
        m_settings.ResetToDefaults();
    // With Valid at 0 the second argument is false: the edits keep the default octets from
    // BuildForm, and the type comes from the settings because neither radio button is checked yet.
    UpdateControls(m_settings.Brand, m_settings.Valid != 0);
    // Connected last, so filling the form does not run the slots. A slot such as
    // on_okButton_clicked is matched to a child named okButton; renaming just one side breaks the
    // link without a compile error.
    QMetaObject::connectSlotsByName(this);
}

void cLaSetDsoStackDlg::BuildForm()
{
    setWindowTitle(tr("Dialog"));
    resize(411, 443);
    QFont font = this->font();
    font.setPointSize(10);
    setFont(font);

    auto *layout = new QVBoxLayout(this);
    auto *picture = new QLabel(this);
    picture->setPixmap(QPixmap(QStringLiteral(":/icon/res/OtherDSO.png")));
    picture->setAlignment(Qt::AlignCenter);
    layout->addWidget(picture);
    layout->addWidget(new QLabel(tr("Select the DSO"), this));

    auto *brandRow = new QHBoxLayout;
    brandRow->addWidget(new QLabel(tr("Select DSO brand"), this));
    cbDSOBrand = new QComboBox(this);
    cbDSOBrand->setObjectName(QStringLiteral("cbDSOBrand"));
    for (const char *text : dsodlg::kBrandTexts)
        cbDSOBrand->addItem(tr(text));
    brandRow->addWidget(cbDSOBrand, 1);
    layout->addLayout(brandRow);

    gpConnectionType = new QGroupBox(tr("Connection Type"), this);
    gpConnectionType->setObjectName(QStringLiteral("gpConnectionType"));
    auto *group = new QGridLayout(gpConnectionType);
    rdUSB = new QRadioButton(tr("USB"), gpConnectionType);
    rdUSB->setObjectName(QStringLiteral("rdUSB"));
    rdEthernet = new QRadioButton(tr("TCP / IP"), gpConnectionType);
    rdEthernet->setObjectName(QStringLiteral("rdEthernet"));
    group->addWidget(rdUSB, 0, 0);
    group->addWidget(rdEthernet, 1, 0);
    layout->addWidget(gpConnectionType);
    // The address row is not part of the group: R&S scopes take an address
    // with the group off.
    auto *address = new QHBoxLayout;
    address->addWidget(new QLabel(tr("Connect IP:"), this));
    const char *names[4] = {"ed1stIP", "ed2ndIP", "ed3rdIP", "ed4thIP"};
    // Addresses of the member pointers, so the loop can store each new edit in the field that
    // Octet reads later.
    QLineEdit **edits[4] = {&ed1stIP, &ed2ndIP, &ed3rdIP, &ed4thIP};
    for (int i = 0; i < 4; ++i) {
        if (i > 0) {
            auto *dot = new QLabel(QStringLiteral("."), this);
            QFont bold = dot->font();
            bold.setBold(true);
            dot->setFont(bold);
            address->addWidget(dot);
        }
        *edits[i] = new QLineEdit(QString::number(DsoStackSettings().IpOctets[size_t(i)]), this);
        (*edits[i])->setObjectName(QLatin1String(names[i]));
        (*edits[i])->setMaximumWidth(48);
        address->addWidget(*edits[i]);
    }
    layout->addLayout(address);

    bnDsoConnect = new QPushButton(tr("Test Connection"), this);
    bnDsoConnect->setObjectName(QStringLiteral("bnDsoConnect"));
    layout->addWidget(bnDsoConnect);

    layout->addWidget(new QLabel(tr("Connection Status"), this));
    auto *status = new QHBoxLayout;
    status->addWidget(new QLabel(tr("Connection:"), this));
    lbDSOModel = new QLabel(tr("Emulation"), this);
    lbDSOModel->setObjectName(QStringLiteral("lbDSOModel"));
    lbDSOModel->setFrameShape(QFrame::Panel);
    lbDSOModel->setFrameShadow(QFrame::Sunken);
    status->addWidget(lbDSOModel, 1);
    layout->addLayout(status);
    layout->addStretch(1);

    auto *buttons = new QHBoxLayout;
    QFont big = this->font();
    big.setPointSize(12);
    okButton = new QPushButton(QIcon(QStringLiteral(":/icon/res/RVO_BTN_OK.png")), tr("OK"), this);
    okButton->setObjectName(QStringLiteral("okButton"));
    okButton->setFont(big);
    cancelButton = new QPushButton(QIcon(QStringLiteral(":/icon/res/RVO_BTN_CANCEL.png")), tr("Cancel"), this);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    cancelButton->setFont(big);
    buttons->addStretch(1);
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);
    layout->addLayout(buttons);
}

// False where the user has no say in the type: emulation has no connection, and ConnectDso forces
// USB or TCP/IP for the other two whatever the radio buttons show.
bool cLaSetDsoStackDlg::ConnectionChoice(int brand)
{
    return brand != DsoBrandEmulation && brand != DsoBrandKelvaris && brand != DsoBrandRohdeSchwarz;
}

// The "not chosen" value of emulation differs from TCP/IP, so UpdateControls shows it as USB with
// the address edits off.
int cLaSetDsoStackDlg::DefaultConnection(int brand)
{
    if (brand == DsoBrandEmulation)
        return DsoStackSettings::kConnectionNotChosen;
    return brand == DsoBrandRohdeSchwarz ? DsoConnectionTcpIp : DsoConnectionUsb;
}

// i must lie from 0 (the first octet) to 3, as the loops here keep it.
QLineEdit *cLaSetDsoStackDlg::Octet(int i) const
{
    QLineEdit *const edits[4] = {ed1stIP, ed2ndIP, ed3rdIP, ed4thIP};
    return edits[i];
}

// With fromBrand true the form restarts from the brand's default type and the stored octets,
// dropping what was typed; with false the radio choice and the typed address stay and only the
// enabled states are refreshed. Choosing Rohde & Schwarz, for example, turns the group off but
// gives type TCP/IP, so the four edits are on.
void cLaSetDsoStackDlg::UpdateControls(int brand, bool fromBrand)
{
    // If the index changes here, its signal would run the brand slot and enter this method again
    // with fromBrand true, replacing the typed address.
    const bool blocked = cbDSOBrand->blockSignals(true);
    cbDSOBrand->setCurrentIndex(brand);
    cbDSOBrand->blockSignals(blocked);
    gpConnectionType->setEnabled(ConnectionChoice(brand));
    bnDsoConnect->setEnabled(brand != DsoBrandEmulation && !m_testing);

    int type;
    if (fromBrand) {
        type = DefaultConnection(brand);
        lbDSOModel->setText(m_settings.ModelName.isEmpty() && brand == DsoBrandEmulation ? tr("Emulation")
                                                                                          : m_settings.ModelName);
        for (int i = 0; i < 4; ++i)
            Octet(i)->setText(QString::number(m_settings.IpOctets[size_t(i)]));
    } else if (rdUSB->isChecked() || rdEthernet->isChecked()) {
        type = rdUSB->isChecked() ? DsoConnectionUsb : DsoConnectionTcpIp;
    } else {
        type = m_settings.ConnectionType; // not chosen yet (255): USB
    }
    const bool tcp = type == DsoConnectionTcpIp;
    // Both calls are needed: the buttons exclude each other, and Qt ignores unchecking the one
    // that is checked. The call that passes true does the switch and clears the other.
    rdEthernet->setChecked(tcp);
    rdUSB->setChecked(!tcp);
    for (int i = 0; i < 4; ++i)
        Octet(i)->setEnabled(tcp && brand != DsoBrandEmulation);
}

void cLaSetDsoStackDlg::on_cbDSOBrand_currentIndexChanged(int index)
{
    UpdateControls(index, true);
}

// clicked comes from the user and not from setChecked, so UpdateControls can set the radio buttons
// without being called again.
void cLaSetDsoStackDlg::on_rdUSB_clicked()
{
    UpdateControls(cbDSOBrand->currentIndex(), false);
}

void cLaSetDsoStackDlg::on_rdEthernet_clicked()
{
    UpdateControls(cbDSOBrand->currentIndex(), false);
}

void cLaSetDsoStackDlg::on_bnDsoConnect_clicked()
{
    ConnectDso();
}

void cLaSetDsoStackDlg::Warn(const QString &text)
{
    WarnAs(QLatin1String(dsodlg::kTitle), text);
}

// Queues the message and opens a box only if none is up. Two driver reports and a "Can't find"
// warning from one test thus appear as three boxes in turn.
void cLaSetDsoStackDlg::WarnAs(const QString &title, const QString &text)
{
    m_warnings.append(qMakePair(title, text));
    if (!m_warningShown)
        ShowNextWarning();
}

// Runs for the first message and again each time a box is closed. An empty queue clears
// m_warningShown, which lets the next WarnAs open a box itself.
void cLaSetDsoStackDlg::ShowNextWarning()
{
    m_warningShown = !m_warnings.isEmpty();
    if (!m_warningShown)
        return;
    const QPair<QString, QString> next = m_warnings.takeFirst();
    QMessageBox *box = OpenWarningBox(this, next.first, next.second);
    connect(box, &QDialog::finished, this, &cLaSetDsoStackDlg::ShowNextWarning);
}

// Stops at the first bad edit and puts the focus there. The octets before it are already written
// by then, so callers pass a scratch array and not the settings.
bool cLaSetDsoStackDlg::ReadOctets(std::array<qint32, 4> &octets)
{
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        // Base 10 is fixed so that a leading zero does not mean octal: "010" gives 10. Empty text
        // fails the conversion and is refused like 256.
        const int value = Octet(i)->text().trimmed().toInt(&ok, 10);
        if (!ok || value < 0 || value > 255) {
            Warn(tr("\"%1\" is not an address octet: give a number from 0 to 255.").arg(Octet(i)->text()));
            Octet(i)->setFocus();
            return false;
        }
        octets[size_t(i)] = value;
    }
    return true;
}

bool cLaSetDsoStackDlg::ConnectDso()
{
    if (m_testing || !m_link)
        return false;
    const int brand = cbDSOBrand->currentIndex();
    if (brand == DsoBrandEmulation)
        return false;
    int type = DsoConnectionUsb;
    quint32 address = 0;
    if (brand != DsoBrandKelvaris) {
        // The radio buttons count only for brands with a choice; Rohde & Schwarz is tested over
        // TCP/IP in any case.
        type = brand == DsoBrandRohdeSchwarz || rdEthernet->isChecked() ? DsoConnectionTcpIp : DsoConnectionUsb;
        DsoStackSettings typed;
        // The address is read only where it is used.
        if (type == DsoConnectionTcpIp && !ReadOctets(typed.IpOctets))
            return false;
        address = typed.PackedAddress();
    }
    SetTesting(true);
    m_link->TestConnection(brand, m_settings.Brand, address, type, this,
                           [this](const DsoStackLink::TestResult &result) { TestDone(result); });
    return true;
}

void cLaSetDsoStackDlg::TestDone(const DsoStackLink::TestResult &result)
{
    SetTesting(false);
    // A reused connection leaves the shown model and the settings as they were.
    if (result.connected && !result.reused) {
        lbDSOModel->setText(result.model);
        m_settings.Connected = 1;
        m_settings.ChannelCount = result.channels;
    }
    // The driver's own messages are queued ahead of the general warning, so the user reads them
    // first.
    for (const QString &text : result.reports)
        WarnAs(QLatin1String(dsodlg::kDriverTitle), text);
    if (!result.connected) {
        if (result.lastError == DsoErrorNotFound)
            Warn(tr("Can't find the DSO!!"));
        else if (result.lastError == DsoErrorNoLibrary)
            Warn(tr("Can't find the VISA!!"));
    }
    emit sig_TestFinished(result.connected);
    // A close asked for during the test was held back by reject() and is carried out now, after
    // listeners have heard the result.
    if (m_closePending) {
        m_closePending = false;
        QDialog::reject();
    }
}

// Switching back on applies the brand rules again: the test button stays off for emulation, and
// the group stays off where the type is fixed.
void cLaSetDsoStackDlg::SetTesting(bool on)
{
    m_testing = on;
    bnDsoConnect->setEnabled(!on && cbDSOBrand->currentIndex() != DsoBrandEmulation);
    okButton->setEnabled(!on);
    cancelButton->setEnabled(!on);
    cbDSOBrand->setEnabled(!on);
    gpConnectionType->setEnabled(!on && ConnectionChoice(cbDSOBrand->currentIndex()));
}

void cLaSetDsoStackDlg::on_okButton_clicked()
{
    if (m_testing)
        return;
    const int brand = cbDSOBrand->currentIndex();
    if (brand == DsoBrandEmulation) {
        m_settings.Valid = 0;
        // Clearing Connected also makes the next block pass over, so the stored model, type and
        // address remain.
        m_settings.Connected = 0;
        m_settings.Brand = DsoBrandEmulation;
    }
    if (m_settings.Connected == 1) {
        // Read into a copy: a bad octet returns with the settings untouched and the dialog still
        // open. With USB checked the stored octets are kept.
        std::array<qint32, 4> octets = m_settings.IpOctets;
        if (rdEthernet->isChecked() && !ReadOctets(octets))
            return;
        m_settings.Valid = 1;
        m_settings.ModelName = lbDSOModel->text();
        m_settings.ConnectionType = rdUSB->isChecked() ? DsoConnectionUsb : DsoConnectionTcpIp;
        m_settings.Brand = brand;
        m_settings.IpOctets = octets;
    }
    accept();
}

void cLaSetDsoStackDlg::on_cancelButton_clicked()
{
    if (m_testing)
        return;
    QDialog::reject();
}

void cLaSetDsoStackDlg::reject()
{
    // The test's driver must not land in the slot after the caller has
    // cleaned up: close once the test is through.
    if (m_testing) {
        m_closePending = true;
        return;
    }
    QDialog::reject();
}
