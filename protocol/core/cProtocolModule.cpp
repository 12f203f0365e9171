#include "protocol/core/cProtocolModule.h"

#include "protocol/core/cPAFWData.h"
#include "protocol/core/cProtocolFieldTable.h"
#include "protocol/core/cProtocolFilter.h"
#include "protocol/core/cProtocolParam.h"
#include "protocol/core/cProtocolStat.h"

cProtocolModule::~cProtocolModule()
{
    DestroyObjects();
}

void cProtocolModule::DestroyObjects()
{
    // The decoder goes first: it may still point at the others.
    delete m_decoder;
    m_decoder = nullptr;
    delete m_fieldTable;
    m_fieldTable = nullptr;
    delete m_param;
    m_param = nullptr;
    delete m_stat;
    m_stat = nullptr;
    delete m_filter;
    m_filter = nullptr;
}

void cProtocolModule::Adopt(cProtocolFieldTable *fieldTable, cPAFWData *decoder, cProtocolParam *param,
                            cProtocolStat *stat, cProtocolFilter *filter)
{
    DestroyObjects();
    m_fieldTable = fieldTable;
    m_decoder = decoder;
    m_param = param;
    m_stat = stat;
    m_filter = filter;
}
