/*
 * Checks table writes against the owner thread and a count of open read leases. A broken check
 * goes to the installed handler, and the program aborts if there is none or if it returns.
 */
#include "document/table_access.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace velorn {

namespace {

std::function<void(const char*)>& violationHandler()
{
    static std::function<void(const char*)> handler;
    return handler;
}

[[noreturn]] void abortOn(const char* what)
{
    std::fprintf(stderr, "velorn: %s\n", what);
    std::abort();
}

void violated(const char* what)
{
    if (const auto& handler = violationHandler()) handler(what);
    abortOn(what);  // a handler must not return
}

}  // namespace

void TableAccess::checkWrite() const
{
    if (!owned()) violated("a table was written off its owner's thread");
    if (leased()) violated("a table was written while a worker reads it");
}

ReadLease::ReadLease(const TableAccess& access) : access_(access)
{
    // Checked before counting: if the handler throws, the destructor will not run, so a count
    // already raised would block writes for good.
    if (!access.owned()) violated("a read lease was taken off the tables' owner thread");
    access_.readers_.fetch_add(1, std::memory_order_acq_rel);
}

ReadLease::~ReadLease()
{
    access_.readers_.fetch_sub(1, std::memory_order_acq_rel);
}

ScopedAccessViolationHandler::ScopedAccessViolationHandler(std::function<void(const char*)> handler)
    : previous_(std::exchange(violationHandler(), std::move(handler)))
{
}

ScopedAccessViolationHandler::~ScopedAccessViolationHandler()
{
    // Puts back the handler found at construction, so nested objects must end in reverse order.
    violationHandler() = std::move(previous_);
}

}  // namespace velorn
