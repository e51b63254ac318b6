// The rules by which a job's name becomes the name of a file. Any program, and any web page, can name a job.
#pragma once

#include <string>
#include <string_view>

enum class OutputFormat { Ovdf = 1, Pdf = 2 };

// A file directly in the folder, whatever the job is called. The folder ends in a backslash.
std::wstring AutomaticPath(std::wstring_view folder, std::wstring_view jobName);

// What the save dialog offers: the job's name without what office programs add to it.
std::wstring SuggestedName(std::wstring_view jobName);

// Appends the format's extension unless the path has it.
std::wstring WithExtension(std::wstring path, OutputFormat format);

OutputFormat FormatOf(std::wstring_view path);

// Whether the shell takes the file for a document of ours, and not for something to run.
bool IsSafeToOpen(std::wstring_view path);
