// OVDPrint: prints enhanced metafiles as one job on the queue, in the place of the printer's rendering driver.
#include <cstdio>

#include "companions/printdriver/page_printer.h"
#include "platform/win/text.h"

namespace {

constexpr int kFailed = 1;
constexpr int kBadUsage = 2;

constexpr char kUsage[] =
    "Usage: OVDPrint [--name JOBNAME] [--folder FOLDER] PAGE.emf...\n"
    "Prints each enhanced metafile as a page of one job on OVDPrinter.\n"
    "  --name    the job's name, from which the document gets its own; otherwise the first page's\n"
    "  --folder  saves the document there with its fonts, whatever the printer is set to, and asks nothing\n";

struct Request {
    std::optional<std::wstring> name;
    std::optional<std::wstring> folder;
    std::vector<std::wstring> pages;
};

std::optional<Request> Parse(std::span<wchar_t*> arguments) {
    Request request;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::wstring argument = arguments[i];
        if (!argument.starts_with(L"--")) {
            request.pages.push_back(argument);
        } else if ((argument == L"--name" || argument == L"--folder") && ++i < arguments.size()) {
            (argument == L"--name" ? request.name : request.folder) = arguments[i];
        } else {
            return std::nullopt;
        }
    }
    if (request.pages.empty()) return std::nullopt;
    return request;
}

void Say(const std::string& message) {
    std::fprintf(stderr, "OVDPrint: %s\n", message.c_str());
}

// Runs the action for each page, and names the page in a failure.
template <class Action>
void ForEachPage(const Request& request, Action action) {
    for (const std::wstring& path : request.pages) {
        const std::string prefix = WideToAnsi(path) + ": ";
        try {
            action(Metafile(path), prefix);
        } catch (const std::bad_alloc&) {
            throw std::runtime_error(prefix + "there is not enough memory");
        } catch (const std::exception& failure) {
            throw std::runtime_error(prefix + failure.what());
        }
    }
}

void Print(const Request& request) {
    // A bad page is found before the user is asked for a file name.
    ForEachPage(request, [](const Metafile&, const std::string&) {});

    const WriterSession writer(request.folder);
    FaceCache faces(writer);
    Job job(writer, request.name.value_or(StemOf(request.pages[0])));
    ForEachPage(request, [&](const Metafile& page, const std::string& prefix) {
        for (const auto& [what, count] : PrintPage(job, faces, page)) {
            Say(prefix + "not printed: " + what + (count > 1 ? " (" + std::to_string(count) + " times)" : ""));
        }
    });
    job.Finish();
}

}  // namespace

int wmain(int argumentCount, wchar_t** arguments) {
    const auto request = Parse(std::span(arguments, argumentCount).subspan(1));
    if (!request) {
        std::fputs(kUsage, stderr);
        return kBadUsage;
    }
    try {
        Print(*request);
        return 0;
    } catch (const std::exception& failure) {
        Say(failure.what());
        return kFailed;
    }
}
