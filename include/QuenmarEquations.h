// QuenmarEquations: numeric equation solvers. Include this one header for the whole library.
#pragma once

/// \file
/// \brief The whole public interface: the version, the six solver classes, the sink API, the
///        messages' codes, the thread count and the instruction-set cap.

#include "QuenmarVersion.h"

#include "support/DebugOutput.h"
#include "support/Messages.h"
#include "support/SolverInstructionSet.h"
#include "support/ThreadCount.h"

#include "equation/CalcEquation.h"
#include "equation/CalcEquationErFenFa.h"
#include "equation/CalcEquationQuJianChaZhiFa.h"
#include "equation/CalcEquationXuanQueFa.h"

#include "equation_group/CCalcEquGroupLieZhuYuanFa.h"
#include "equation_group/CCalcEquGroupYueDangXiaoQuFa.h"
#include "equation_group/CCalcEquGroupYueDangXiaoQuFa2.h"
