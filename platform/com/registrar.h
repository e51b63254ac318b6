// Registry scripts: a tree of keys and values that can be entered into the registry and taken out again.
//
//     HKCR
//     {
//         NoRemove CLSID                      stays when the script is taken out
//         {
//             ForceRemove '%CLSID%' = s 'A class'      goes with everything in it, whoever put it there
//             {
//                 val Flags = d '3'           a named value; s is a text and d a number
//             }
//         }
//     }
//
// Any other key is taken out unless keys of others are left in it. Words are separated by white space.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

// What stands for each %NAME% of a script.
using ScriptVariables = std::map<std::wstring, std::wstring, std::less<>>;

// Both throw ComError. A script that is malformed changes nothing.
void RegisterScript(std::wstring_view script, const ScriptVariables& variables);
void UnregisterScript(std::wstring_view script, const ScriptVariables& variables);
