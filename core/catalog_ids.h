#pragma once

// The catalog entries the library prints or fails with, by name: one name
// per entry, in entry order (texts in catalog_texts.cpp). Every name here
// must have a text of its own, not a placeholder.

namespace velquora::cpp_impl {

// Files and logging.
inline constexpr int kSosNotSupportedMessage = 68;
inline constexpr int kCannotOpenFileMessage = 69;
inline constexpr int kWarningPrefixMessage = 71;
inline constexpr int kErrorPrefixMessage = 72;

// Options.
inline constexpr int kNotBoolValueMessage = 99;
inline constexpr int kSetExpectsBoolMessage = 100;
inline constexpr int kSetExpectsDoubleMessage = 101;
inline constexpr int kRejectedOptionValueMessage = 102;
inline constexpr int kSetExpectsIntegerMessage = 103;
inline constexpr int kSetExpectsStringMessage = 104;
inline constexpr int kGetExpectsStringMessage = 105;
inline constexpr int kGetExpectsBoolMessage = 106;
inline constexpr int kGetExpectsIntegerMessage = 107;
inline constexpr int kGetExpectsDoubleMessage = 108;

// Model elements.
inline constexpr int kBadIndexMessage = 110;
inline constexpr int kRemovedMessage = 111;
inline constexpr int kRangeWithoutBoundsMessage = 112;
inline constexpr int kNonIntegralLowerMessage = 113;
inline constexpr int kNonIntegralUpperMessage = 114;
inline constexpr int kBadVariableBoundsMessage = 115;
inline constexpr int kRemovedExpressionVariableMessage = 116;
inline constexpr int kUnreadableFileMessage = 117;
inline constexpr int kUnwritableFileMessage = 118;
inline constexpr int kUpperBelowLowerMessage = 119;
inline constexpr int kBinaryUpperMessage = 120;
inline constexpr int kIntegerUpperMessage = 121;
inline constexpr int kLowerAboveUpperMessage = 122;
inline constexpr int kBinaryLowerMessage = 123;
inline constexpr int kIntegerLowerMessage = 124;
inline constexpr int kInvalidVariableNameMessage = 125;
inline constexpr int kVariableNameStartMessage = 126;
inline constexpr int kVariableNameTakenMessage = 127;
inline constexpr int kNoVariablesMessage = 128;
inline constexpr int kLowerBoundsCountMessage = 129;
inline constexpr int kUpperBoundsCountMessage = 130;
inline constexpr int kTypesCountMessage = 131;
inline constexpr int kObjectiveCountMessage = 132;
inline constexpr int kNotSquareMessage = 133;
inline constexpr int kMatrixSizeMessage = 134;
inline constexpr int kNoConstraintNamedMessage = 135;
inline constexpr int kNoVariableNamedMessage = 136;
inline constexpr int kConstraintNameBlankMessage = 137;
inline constexpr int kLinearCountMessage = 138;
inline constexpr int kObjectiveNameTakenMessage = 139;
inline constexpr int kConstraintNameTakenMessage = 140;
inline constexpr int kRightHandSidesMessage = 150;
inline constexpr int kSensesMessage = 152;
inline constexpr int kCoefficientsMessage = 153;
inline constexpr int kBadMatrixMessage = 154;
inline constexpr int kLinearCoefficientsMessage = 163;

// The remote client.
inline constexpr int kCancelCalculationMessage = 165;
inline constexpr int kWaitTimedOutMessage = 166;
inline constexpr int kWaitingStartMessage = 167;
inline constexpr int kInvalidApiKeyMessage = 168;
inline constexpr int kApiKeyNotSetMessage = 169;
inline constexpr int kRemoteErrorPrefixMessage = 170;
inline constexpr int kRequestSucceededMessage = 171;
inline constexpr int kUploadStartMessage = 172;
inline constexpr int kPrepareStartFileMessage = 173;
inline constexpr int kSendStartFileMessage = 174;
inline constexpr int kPrepareModelMessage = 175;
inline constexpr int kSendModelMessage = 176;
inline constexpr int kSendingRequestMessage = 177;
inline constexpr int kNetworkErrorMessage = 178;
inline constexpr int kNotFinishedMessage = 179;
inline constexpr int kCurrentStatusMessage = 180;
inline constexpr int kCannotStartCalculationMessage = 364;
inline constexpr int kServerAccessMessage = 365;
inline constexpr int kUploadSourceOpenMessage = 366;
inline constexpr int kFileSizeOpenMessage = 388;

// Solving, handles and expressions.
inline constexpr int kLocalSolvingMessage = 367;
inline constexpr int kIisWriteMessage = 378;
inline constexpr int kNoDualValuesMessage = 389;
inline constexpr int kNoReducedCostsMessage = 390;
inline constexpr int kInvalidExpressionMessage = 391;
inline constexpr int kSolutionWriteMessage = 392;
inline constexpr int kImporterMessage = 393;
inline constexpr int kForeignVariableMessage = 394;
inline constexpr int kInvalidRemovedVariableMessage = 396;
inline constexpr int kForeignConstraintMessage = 397;
inline constexpr int kInvalidRemovedConstraintMessage = 398;
inline constexpr int kRemoteLogMessage = 399;
inline constexpr int kSolveStartMessage = 400;
inline constexpr int kIisStartMessage = 401;
inline constexpr int kInvalidConstraintMessage = 402;
inline constexpr int kAddConstraintMessage = 403;
inline constexpr int kBadTermIndexMessage = 404;
inline constexpr int kOtherModelMessage = 405;
inline constexpr int kRemovedTermVariableMessage = 406;
inline constexpr int kRemovedVariableMessage = 407;
inline constexpr int kGetOptionFailureMessage = 408;
inline constexpr int kSetOptionFailureMessage = 409;

// Option descriptions.
inline constexpr int kComputeIisDescription = 417;
inline constexpr int kHttpProxyDescription = 418;
inline constexpr int kLogDisplaySystimeDescription = 419;
inline constexpr int kLogToConsoleDescription = 420;
inline constexpr int kPresolveConflictLocalizationDescription = 421;
inline constexpr int kThreadsDescription = 422;
inline constexpr int kMipAbsGapDescription = 423;
inline constexpr int kMipFeasibilityToleranceDescription = 424;
inline constexpr int kMipRelGapDescription = 425;
inline constexpr int kMultiprocessMaxProcessCountDescription = 426;
inline constexpr int kPresolveDescription = 427;
inline constexpr int kRandomSeedDescription = 428;
inline constexpr int kRemoteTimeoutDescription = 429;
inline constexpr int kTimeLimitDescription = 430;
inline constexpr int kWriteZeroesToSolutionDescription = 431;

// General expressions and constraints.
inline constexpr int kNotApplicableMessage = 458;
inline constexpr int kOperationFailedMessage = 459;
inline constexpr int kInvalidArityMessage = 460;
inline constexpr int kBadOperandIndexMessage = 461;
inline constexpr int kNoGeneralConstraintNamedMessage = 462;

// More option descriptions, and the writers' renaming report.
inline constexpr int kLpMethodDescription = 492;
inline constexpr int kRenamedVariablesMessage = 496;
inline constexpr int kRenamedConstraintsMessage = 497;
inline constexpr int kMoreRenamesMessage = 498;
inline constexpr int kMipHeuristicSubproblemNodeLimitDescription = 510;
inline constexpr int kMipStartCompletionNodeLimitDescription = 511;
inline constexpr int kMipStartCompletionTimeLimitDescription = 512;
inline constexpr int kMipStartCompletionWorkLimitDescription = 513;

// Results.
inline constexpr int kImpreciseSolutionMessage = 518;

}  // namespace velquora::cpp_impl
