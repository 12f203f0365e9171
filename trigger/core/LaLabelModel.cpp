/*
 * Presents one trigger level of a private setting copy as an editable table of labels. The
 * constructor copies the labels into rows; data() derives texts and icons from the masks on each
 * request, and setData() writes a condition code or a pattern back into them. Nothing reaches the
 * caller's setting until StoreLevel is called. Rows refer to the masks by channel number, so
 * labels that share a channel show and edit the same bits.
 */
#include "trigger/core/LaLabelModel.h"

#include "app/core/FormatHelpers.h"
#include "trigger/core/BitPattern.h"
#include "trigger/core/ChannelTriggerConditions.h"
#include "trigger/core/LaTrigSettingBuild.h"
#include "waveform/core/LaLabelContext.h"

#include <QBitmap>
#include <QPainter>
#include <QPixmap>

namespace {

using C = ChannelTriggerConditions;

constexpr int kIconWidth = 12;
constexpr int kIconHeight = 16;

} // namespace

// Cuts the cell at x = 12 * code from the sprite row at y = 32, so code 3 starts at x = 36. If the
// sprite cannot be loaded, the icon stays fully transparent.
QPixmap LaLabelModel::ConditionIcon(int code)
{
    static const QPixmap sprite(QStringLiteral(":/image/res/Trig.bmp"));
    QPixmap icon(kIconWidth, kIconHeight);
    icon.fill(Qt::transparent);
    if (sprite.isNull())
        return icon;
    const QRect cell(kIconWidth * code, 32, kIconWidth, kIconHeight);
    {
        // The inner scopes end each painter before its pixmap is used further; setMask must not
        // run while the icon is still being painted on.
        QPainter p(&icon);
        p.drawPixmap(0, 0, sprite, cell.x(), cell.y(), cell.width(), cell.height());
    }
    QBitmap mask(kIconWidth, kIconHeight);
    {
        QPainter p(&mask);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        // Drawing into a bitmap reduces the cell to one bit per pixel, and the clear bits become
        // the transparent part of the icon.
        p.drawPixmap(0, 0, sprite, cell.x(), cell.y(), cell.width(), cell.height());
    }
    icon.setMask(mask);
    return icon;
}

// The level is clamped to 0-15, since it indexes the mask arrays unchecked everywhere else.
// Without labels the table is simply empty.
LaLabelModel::LaLabelModel(const LaLabelContext *labels, const LaTrigSetting &setting, int level, bool skip,
                           QObject *parent)
    : QAbstractTableModel(parent), m_setting(setting), m_skip(skip), m_level(qBound(0, level, 15)),
      m_labels(labels)
{
    for (int i = 0; labels && i < labels->LabelCount(); ++i) {
        const int kind = labels->LabelKind(i);
        // Labels of other kinds get no row, so a row number is not a label index.
        if (kind < LaLabelContext::SingleChannel || kind > LaLabelContext::Decode)
            continue;
        m_rows.append({kind, labels->LabelTriggerChannels(i), labels->LabelName(i)});
    }
}

void LaLabelModel::SetTrigSetting(const LaTrigSetting &setting)
{
    emit layoutAboutToBeChanged();
    m_setting = setting;
    emit layoutChanged();
}

void LaLabelModel::ResetTrigSetting()
{
    emit layoutAboutToBeChanged();
    EmptyTrigSetting(&m_setting);
    emit layoutChanged();
}

void LaLabelModel::StoreLevel(LaTrigSetting *setting) const
{
    // Only this level is written, so the other levels of the caller's setting keep their contents.
    const int l = m_level;
    setting->levelCount[l] = m_setting.levelCount[l];
    setting->value[l] = m_setting.value[l];
    setting->care[l] = m_setting.care[l];
    setting->rising[l] = m_setting.rising[l];
    setting->falling[l] = m_setting.falling[l];
}

int LaLabelModel::ConditionCode(const LaTrigSetting &s, int level, int channel)
{
    const bool rising = MaskBit(s.rising[level], channel);
    const bool falling = MaskBit(s.falling[level], channel);
    // Edges are tested before the care bit, so a channel with both an edge and a level condition
    // shows the edge.
    if (rising && falling)
        return C::Either;
    if (rising)
        return C::Rising;
    if (falling)
        return C::Falling;
    if (MaskBit(s.care[level], channel))
        return MaskBit(s.value[level], channel) ? C::High : C::Low;
    return C::Any;
}

QString LaLabelModel::ChannelText(const QVector<int> &c)
{
    const int n = c.size();
    if (n == 0)
        return QString();
    if (n == 1)
        return ChannelNumberText(c[0]);
    // The step lets a run count up or down. Channels 0, 1, 2, 3 give the texts of 3 and 0 around a
    // colon, while 4, 6, 9 are listed one by one as 9, 6, 4.
    const int step = c[n - 1] >= c[0] ? 1 : -1;
    bool run = true;
    for (int i = 1; i < n && run; ++i)
        run = c[i] == c[i - 1] + step;
    if (run)
        return QStringLiteral("%1:%2").arg(ChannelNumberText(c[n - 1]), ChannelNumberText(c[0]));
    QStringList parts;
    for (int i = n - 1; i >= 0; --i)
        parts.append(ChannelNumberText(c[i]));
    return parts.join(QLatin1Char(','));
}

QString LaLabelModel::SyntaxHelp()
{
    return tr("Syntax:\r\n\tnnh for Hexadecimal.\r\n\tnno for Octal.\r\n\tnnb for Binary.\r\n\tnn  for Decimal.\r\n"
              "\t'a'  for ASCII.\r\nType X for don't care in Hexadecimal and Binary formats.");
}

int LaLabelModel::rowCount(const QModelIndex &) const
{
    return m_rows.size();
}

int LaLabelModel::columnCount(const QModelIndex &) const
{
    return 3;
}

QString LaLabelModel::ValueText(int row) const
{
    const QVector<int> &c = m_rows[row].channels;
    // The pattern holds 64 channels; a wider label shows its first 64.
    const int n = qMin(c.size(), ValuePattern::kMaxBits);
    if (n == 0)
        return QString();
    BitPattern pattern = BitPattern::Make(n);
    for (int i = 0; i < n; ++i) {
        // The first digit is the highest one, so it comes from the last channel shown: with four
        // channels, bits[0] reads c[3] and bits[3] reads c[0]. SetPattern undoes this same order.
        const int channel = c[n - 1 - i];
        pattern.bits[i] = !MaskBit(m_setting.care[m_level], channel)
                              ? 'X'
                              : (MaskBit(m_setting.value[m_level], channel) ? '1' : '0');
    }
    return QString::fromLatin1(FormatBitPattern(pattern, 16));
}

QPixmap LaLabelModel::IconStrip(int row) const
{
    const QVector<int> &c = m_rows[row].channels;
    // A label without channels still gets a strip one pixel wide, because a painter cannot work on
    // a null pixmap.
    QPixmap strip(qMax(1, kIconWidth * c.size()), kIconHeight);
    strip.fill(Qt::transparent);
    QPainter p(&strip);
    for (int i = 0; i < c.size(); ++i)
        p.drawPixmap(kIconWidth * i, 0, ConditionIcon(ConditionCode(m_setting, m_level, c[i])));
    return strip;
}

QVariant LaLabelModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_rows.size())
        return QVariant();
    const LabelRow &row = m_rows[index.row()];
    switch (role) {
    case Qt::DisplayRole:
        if (index.column() == LabelColumn)
            return row.name;
        if (index.column() == ChannelColumn)
            return ChannelText(row.channels);
        // The Value column has no display text; a view has to ask for the kind, value text or icon
        // role, and these answer for whichever column is asked.
        return QVariant();
    case Qt::ToolTipRole:
        if (index.column() == ValueColumn && row.kind != LaLabelContext::SingleChannel)
            return SyntaxHelp();
        return QVariant();
    case LabelKindRole:
        return row.kind;
    case ValueTextRole:
        return ValueText(index.row());
    case ConditionIconRole:
        return IconStrip(index.row());
    default:
        return QVariant();
    }
}

void LaLabelModel::SetCondition(const LabelRow &row, int code)
{
    if (row.channels.isEmpty())
        return;
    const int ch = row.channels[0];
    const int l = m_level;
    // The edge masks are cleared for all channels of the level before the new edge is set. High,
    // Low and Any leave the edges of other channels alone.
    if (C::IsEdge(code)) {
        // A level carries at most one edge channel.
        m_setting.rising[l] = {0, 0};
        m_setting.falling[l] = {0, 0};
    }
    // All four bits of the channel are rewritten, so codes replace one another: Either sets both
    // edge bits and clears value and care, Any clears all four.
    SetMaskBit(&m_setting.value[l], ch, code == C::High);
    SetMaskBit(&m_setting.care[l], ch, code == C::Low || code == C::High);
    SetMaskBit(&m_setting.rising[l], ch, code == C::Rising || code == C::Either);
    SetMaskBit(&m_setting.falling[l], ch, code == C::Falling || code == C::Either);
}

void LaLabelModel::SetPattern(const LabelRow &row, const QString &text)
{
    const int n = qMin(row.channels.size(), ValuePattern::kMaxBits);
    if (n == 0)
        return;
    BitPattern pattern = BitPattern::Make(n);
    const QByteArray bytes = text.toLatin1();
    ParseBitPattern(pattern, bytes.constData(), 0);
    quint64 value = 0;
    quint64 care = 0;
    // The first digit is shifted up to the highest bit, which leaves bit j for channel j. Digits
    // 1X01 give value 1001 and care 1011, so channels[2] becomes a don't care with its value bit
    // cleared.
    for (int i = 0; i < n; ++i) {
        value = (value << 1) | (pattern.bits[i] == '1' ? 1 : 0);
        care = (care << 1) | (pattern.bits[i] != 'X' ? 1 : 0);
    }
    for (int j = 0; j < n; ++j) {
        SetMaskBit(&m_setting.value[m_level], row.channels[j], (value >> j) & 1);
        SetMaskBit(&m_setting.care[m_level], row.channels[j], (care >> j) & 1);
    }
}

bool LaLabelModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.row() < 0 || index.row() >= m_rows.size())
        return false;
    const LabelRow &row = m_rows[index.row()];
    // The row's kind decides how the value is read: a single channel needs an integer code below
    // kConditionCount, and anything else is refused with the setting unchanged; the other kinds
    // take text.
    if (row.kind == LaLabelContext::SingleChannel) {
        bool ok = false;
        const int code = value.toInt(&ok);
        if (!ok || code < 0 || code >= C::kConditionCount)
            return false;
        SetCondition(row, code);
    } else {
        SetPattern(row, value.toString());
    }
    // The whole table is announced as changed, because an edit can alter other rows through shared
    // channels or the clearing of edges.
    emit dataChanged(this->index(0, 0), this->index(rowCount() - 1, columnCount() - 1), {});
    return true;
}

QVariant LaLabelModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    switch (section) {
    case LabelColumn:
        return tr("Label");
    case ChannelColumn:
        return tr("Channel");
    case ValueColumn:
        return tr("Value");
    default:
        return QVariant();
    }
}

Qt::ItemFlags LaLabelModel::flags(const QModelIndex &index) const
{
    // Value cells can be edited but not selected; the other columns are the reverse.
    if (index.row() >= 0 && index.row() < m_rows.size() && index.column() == ValueColumn)
        return Qt::ItemIsEditable | Qt::ItemIsEnabled;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
}
