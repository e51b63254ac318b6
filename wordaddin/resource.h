// The identifiers of the add-in's resources.
#pragma once

#define IDR_WORDADDIN 101
#define IDB_FACE 201
