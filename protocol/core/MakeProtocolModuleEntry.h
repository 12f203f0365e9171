#pragma once

// How a module becomes a row of the protocol module table. A module
// describes itself in one traits struct:
//
//   struct I2CModule {
//       static constexpr int kBaseId = 600;              // reported as 1600
//       using Param = cI2CParam;                          // : cProtocolParam
//       using Decoder = cPAI2C_FWData;                    // : cPAFWData, (module, field count)
//       using Stat = cI2CStat;                            // optional: : cProtocolStat, (module)
//       using Filter = cI2CFilter;                        // optional: : cProtocolFilter, (module)
//       static const ProtocolFieldInfo *Fields();         // optional: the packet-table columns
//       static cCommonSetDlg *CreateSettingPage(cProtocolModule *);
//       static cCommonFilterDlg *CreateFilterPanel(cProtocolModule *);
//       static QString CodeName(cProtocolModule *, qint64 value);
//       // optional: PacketDetail (slot 22), ArrayText (slot 21),
//       // static constexpr bool kAttachesGraph = true (slot 20).
//   };
//
// and registers MakeProtocolModuleEntry<I2CModule>() once. The framework
// supplies every other slot; a module with an exception overrides that slot
// in the returned entry.

#include "protocol/core/ProtocolModuleDefaults.h"
#include "protocol/core/cProtocolFieldTable.h"
#include "protocol/core/cProtocolFilter.h"
#include "protocol/core/cProtocolModule.h"

#include <type_traits>

namespace ProtocolModuleTraits {

template <class M, class = void> struct StatOf
{
    using type = void;
};
template <class M> struct StatOf<M, std::void_t<typename M::Stat>>
{
    using type = typename M::Stat;
};
template <class M, class = void> struct FilterOf
{
    using type = void;
};
template <class M> struct FilterOf<M, std::void_t<typename M::Filter>>
{
    using type = typename M::Filter;
};
template <class M, class = void> struct HasFields : std::false_type
{
};
template <class M> struct HasFields<M, std::void_t<decltype(M::Fields())>> : std::true_type
{
};
template <class M, class = void> struct HasPacketDetail : std::false_type
{
};
template <class M> struct HasPacketDetail<M, std::void_t<decltype(&M::PacketDetail)>> : std::true_type
{
};
template <class M, class = void> struct HasArrayText : std::false_type
{
};
template <class M> struct HasArrayText<M, std::void_t<decltype(&M::ArrayText)>> : std::true_type
{
};
template <class M, class = void> struct AttachesGraph : std::false_type
{
};
template <class M>
struct AttachesGraph<M, std::void_t<decltype(M::kAttachesGraph)>> : std::integral_constant<bool, M::kAttachesGraph>
{
};

// Slot 1: the field table, the decoder (given the field count, 1 without a
// table), the parameters with their defaults, the statistics and the
// filter; then the selected id goes into the parameter block.
template <class M> void Create(cProtocolModule *module, int id)
{
    cProtocolFieldTable *fields = nullptr;
    if constexpr (HasFields<M>::value)
        fields = new cProtocolFieldTable(M::Fields());
    auto *decoder = new typename M::Decoder(module, fields ? fields->Count() : 1);
    auto *param = new typename M::Param;
    param->SetDefaults();
    cProtocolStat *stat = nullptr;
    using Stat = typename StatOf<M>::type;
    if constexpr (!std::is_void<Stat>::value)
        stat = new Stat(module);
    cProtocolFilter *filter = nullptr;
    using Filter = typename FilterOf<M>::type;
    if constexpr (!std::is_void<Filter>::value) {
        filter = new Filter(module);
        // The block lives in the module's class, after the base is built.
        filter->ResetBlock();
    }
    module->Adopt(fields, decoder, param, stat, filter);
    param->SetProtocolId(id);
}

} // namespace ProtocolModuleTraits

template <class M> ProtocolModuleEntry MakeProtocolModuleEntry()
{
    ProtocolModuleEntry e = ProtocolModuleDefaults::Entry();
    e.protocolId = M::kBaseId;
    e.create = &ProtocolModuleTraits::Create<M>;
    e.createSettingPage = &M::CreateSettingPage;
    e.createFilterPanel = &M::CreateFilterPanel;
    e.codeName = &M::CodeName;
    if constexpr (ProtocolModuleTraits::HasPacketDetail<M>::value)
        e.packetDetail = &M::PacketDetail;
    if constexpr (ProtocolModuleTraits::HasArrayText<M>::value)
        e.arrayText = &M::ArrayText;
    if constexpr (ProtocolModuleTraits::AttachesGraph<M>::value)
        e.attachGraph = &ProtocolModuleDefaults::AttachGraph;
    return e;
}
