// The module's per-document record.
#pragma once

/// \brief What the module keeps for each open document: nothing yet.
class CDocData {};
