// OVDPrint: prints enhanced metafiles as one job on the queue, in the place of the printer's rendering driver.
#include <cstdio>

#include "companions/printdriver/page_printer.h"
#include "platform/win/text.h"

namespace {

constexpr int kAllPrinted = 0;
constexpr int kNothingWritten = 1;
constexpr int kBadUsage = 2;
constexpr int kSomeLeftOut = 3;

constexpr char kNothingToPrint[] = "there is no page to print";

constexpr char kUsage[] =
    "Usage: OVDPrint [--name JOBNAME] [--folder FOLDER] PAGE.emf...\n"
    "Prints each enhanced metafile as a page of one job on OVDPrinter. A page that cannot be printed safely is\n"
    "named and left out, or printed in part where it was begun, and the others are printed.\n"
    "  --name    the job's name, from which the document gets its own; otherwise the first page's\n"
    "  --folder  saves the document there with its fonts, whatever the printer is set to, and asks nothing\n"
    "Exit codes: 0 every page is printed; 3 the document is written, without the pages named or with them in part;\n"
    "1 no document is written; 2 the command is not understood.\n";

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

std::string PrefixOf(const std::wstring& page) {
    return WideToAnsi(page) + ": ";
}

// Runs a step for a page. When it fails, the page is named with the reason and left out; a job that cannot go on
// ends, with the page named.
template <class Step>
bool ForPage(const std::wstring& path, Step step) {
    try {
        step();
        return true;
    } catch (const JobFailed& failure) {
        throw std::runtime_error(PrefixOf(path) + failure.what());
    } catch (const std::exception& failure) {
        Say(PrefixOf(path) + "not printed, because " + ReasonOf(failure));
    }
    return false;
}

// A page that GDI cannot be given safely is left out; what was mended in one is named.
std::optional<Metafile> Load(const std::wstring& path) {
    std::optional<Metafile> page;
    ForPage(path, [&] {
        page.emplace(path);
        for (const std::string& what : page->Mended()) {
            Say(PrefixOf(path) + "mended " + what);
        }
    });
    return page;
}

// False when a page was left out, or printed in part.
bool Print(const Request& request) {
    // Before the user is asked for a file name, there must be a page to print. Each page is checked once.
    const std::vector<std::wstring>& paths = request.pages;
    size_t first = 0;
    std::optional<Metafile> loaded = Load(paths[first]);
    while (!loaded && ++first < paths.size())
        loaded = Load(paths[first]);
    if (!loaded) throw std::runtime_error(kNothingToPrint);

    const WriterSession writer(request.folder);
    FaceCache faces(writer);
    Job job(writer, request.name.value_or(StemOf(paths[0])));
    size_t printed = 0, whole = 0;
    for (size_t i = first; i < paths.size(); ++i) {
        if (!loaded) loaded = Load(paths[i]);
        if (!loaded) continue;
        ForPage(paths[i], [&] {
            const PrintedPage page = PrintPage(job, faces, *std::exchange(loaded, std::nullopt));
            for (const auto& [what, count] : page.omissions) {
                Say(PrefixOf(paths[i]) + what + (count > 1 ? " (" + std::to_string(count) + " times)" : ""));
            }
            if (page.unfinished) Say(PrefixOf(paths[i]) + "printed in part, because " + *page.unfinished);
            ++printed;
            whole += !page.unfinished;
        });
    }
    if (!printed) throw std::runtime_error(kNothingToPrint);
    job.Finish();
    return whole == paths.size();
}

}  // namespace

int wmain(int argumentCount, wchar_t** arguments) {
    const auto request = Parse(std::span(arguments, argumentCount).subspan(1));
    if (!request) {
        std::fputs(kUsage, stderr);
        return kBadUsage;
    }
    try {
        return Print(*request) ? kAllPrinted : kSomeLeftOut;
    } catch (const std::exception& failure) {
        Say(failure.what());
        return kNothingWritten;
    }
}
