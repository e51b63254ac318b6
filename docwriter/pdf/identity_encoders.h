// The encoders "Identity-H" and "Identity-V", whose two-byte codes are the CIDs of a character collection.
#pragma once

#include <hpdf.h>

#include "docwriter/pdf/cid_tables.h"

// The collection that goes with an ANSI code page; null unless that is 932, 936, 949 or 950.
const CidCollection* CollectionOf(unsigned codePage);

// Registers both encoders for one of the four collections. A document takes only one collection.
HPDF_STATUS UseIdentityEncodings(HPDF_Doc doc, const CidCollection& collection);
