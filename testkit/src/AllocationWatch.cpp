/*
 * Scoped wrappers over the counts and refusals that memorylayer keeps: making an AllocationWatch
 * resets the counts it later reports, and a MemoryRefusal's destructor ends the refusal only if
 * its constructor got one started.
 */
#include <testkit/AllocationWatch.h>

#include "MemoryLayer.h"

namespace testkit {

AllocationWatch::AllocationWatch(const char* moduleName) : m_watching(memorylayer::Attach(moduleName))
{
    memorylayer::ResetCounts();
}

size_t AllocationWatch::Requests() const
{
    return memorylayer::Requests();
}

size_t AllocationWatch::Largest() const
{
    return memorylayer::Largest();
}

MemoryRefusal::MemoryRefusal(const char* moduleName)
    : m_moduleName(moduleName), m_refusing(memorylayer::Refuse(moduleName))
{
}

MemoryRefusal::~MemoryRefusal()
{
    if (m_refusing)
        memorylayer::EndRefusing(m_moduleName);
}

} // namespace testkit
