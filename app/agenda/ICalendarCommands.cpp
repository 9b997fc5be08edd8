// The commands of the iCalendar half: import-ics, publish and sync.
#include "agenda/AgendaCommand.h"
#include "agenda/ICalendarHalf.h"
#include "agenda/ImportCommand.h"
#include "agenda/Publish.h"
#include "agenda/Sync.h"

namespace brindle::agenda {

namespace {

// Adapts publishing to the job form that RunOnStore calls: it passes the job's store and keys,
// IdOfStore's value and the command's first argument, and writes to job.Out.
int Publish(const Job& job) {
    return PublishStore(job.Store, job.Keys, IdOfStore(job), job.Options.Arguments[0], job.Out);
}

}  // namespace

// RunReported receives err and the lambda, so whatever the lambda throws reaches it, including the
// AgendaError for an unmatched command name.
int RunICalendarCommand(const std::vector<std::string>& args, Output& out, Output& err) {
    return RunReported(err, [&] {
        const AgendaOptions options = ParseAgendaOptions(args);
        if (options.Command == "import-ics") {
            const int status = ImportIcs(AgendaFolder(options), options.Arguments[0],
                                         AgendaToday(options), out, err);
            // Flushes before returning, so what ImportIcs wrote reaches out before the status goes
            // back.
            out.Flush();
            return status;
        }
        if (options.Command == "publish") {
            // The result of CollectionUrl is unused: it runs with the first argument before any
            // store is opened.
            CollectionUrl(options.Arguments[0], options.Command);
            return RunOnStore(options, Publish, out, err);
        }
        if (options.Command == "sync") {
            CollectionUrl(options.Arguments[0], options.Command);
            const int status = SyncStore(AgendaFolder(options), options.Arguments[0],
                                         AgendaToday(options), out, err);
            out.Flush();
            return status;
        }
        // A command marked for this half in AgendaCommand.cpp's table is run here by its name.
        throw AgendaError(kExitUsage, "no iCalendar command '" + options.Command + "'");
    });
}

}  // namespace brindle::agenda
