// The commands of the iCalendar half: export-ics, import-ics and publish.
#include "agenda/AgendaCommand.h"
#include "agenda/ICalendar.h"
#include "agenda/ICalendarHalf.h"
#include "agenda/ImportCommand.h"
#include "agenda/Publish.h"

namespace brindle::agenda {

namespace {

int ExportIcs(const Job& job) {
    WriteICalendar(job.Store, job.Keys, IdOfStore(job), job.Out);
    return kExitOk;
}

int Publish(const Job& job) {
    return PublishStore(job.Store, job.Keys, IdOfStore(job), job.Options.Arguments[0], job.Out);
}

}  // namespace

int RunICalendarCommand(const std::vector<std::string>& args, Output& out, Output& err) {
    return RunReported(err, [&] {
        const AgendaOptions options = ParseAgendaOptions(args);
        if (options.Command == "import-ics") {
            const int status = ImportIcs(AgendaFolder(options), options.Arguments[0],
                                         AgendaToday(options), out, err);
            out.Flush();
            return status;
        }
        if (options.Command == "publish") {
            CollectionUrl(options.Arguments[0]);
            return RunOnStore(options, Publish, out, err);
        }
        return RunOnStore(options, ExportIcs, out, err);
    });
}

}  // namespace brindle::agenda
