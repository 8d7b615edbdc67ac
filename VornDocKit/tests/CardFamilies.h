/*
 * Collects pointers to catalog entries into two lists, so that a caller can run the same steps
 * over a whole card family. A call builds a fresh list, but the pointers lead to the objects that
 * the catalog functions return by reference, so a caller reads them and does not delete them. A
 * new entry needs its catalog header included here as well as a place in one of the lists.
 */
#pragma once
// The gallery entries of the two read-only card families a document's manifest and developer side draw:
// the manifest and infrastructure cards (the app band and its cards included) and the developer cards.
#include "VornDocKit/Blocks/App/VornAppManifestCatalog.h"
#include "VornDocKit/Blocks/AppDeploy/VornAppDeployCatalog.h"
#include "VornDocKit/Blocks/AppEnv/VornAppEnvCatalog.h"
#include "VornDocKit/Blocks/Auth/VornAuthConfigCatalog.h"
#include "VornDocKit/Blocks/Build/VornBuildConfigCatalog.h"
#include "VornDocKit/Blocks/Cicd/VornCicdCatalog.h"
#include "VornDocKit/Blocks/Concurrency/VornConcurrencyCatalog.h"
#include "VornDocKit/Blocks/Crates/VornCratesCatalog.h"
#include "VornDocKit/Blocks/Css/VornCssCatalog.h"
#include "VornDocKit/Blocks/Deploy/VornDeployCatalog.h"
#include "VornDocKit/Blocks/DeployUrls/VornDeployUrlsCatalog.h"
#include "VornDocKit/Blocks/Domains/VornDomainsCatalog.h"
#include "VornDocKit/Blocks/EnvGroup/VornEnvGroupCatalog.h"
#include "VornDocKit/Blocks/HealthCheck/VornHealthCheckCatalog.h"
#include "VornDocKit/Blocks/InfraDatabase/VornInfraDatabaseCatalog.h"
#include "VornDocKit/Blocks/Kernel/VornKernelCatalog.h"
#include "VornDocKit/Blocks/LogStream/VornLogStreamCatalog.h"
#include "VornDocKit/Blocks/Model/VornModelCatalog.h"
#include "VornDocKit/Blocks/Output/VornOutputCatalog.h"
#include "VornDocKit/Blocks/Pipeline/VornPipelineCatalog.h"
#include "VornDocKit/Blocks/Route/VornRouteCatalog.h"
#include "VornDocKit/Blocks/Schema/VornSchemaCatalog.h"
#include "VornDocKit/Blocks/Site/VornSiteConfigCatalog.h"
#include "VornDocKit/Blocks/SmokeChecks/VornSmokeChecksCatalog.h"
#include "VornDocKit/Blocks/Style/VornStyleCatalog.h"
#include "VornDocKit/Blocks/Terminal/VornTerminalCatalog.h"
#include "VornDocKit/Blocks/Use/VornUseCatalog.h"
#include "VornDocKit/Blocks/Volumes/VornVolumesCatalog.h"

#include <QList>

// Nineteen entries, walked by a caller in the order given here. Being inline, the function can be
// included in several sources without a duplicate definition at link time.
inline QList<const VornDocKit::VornBlockEntry*> infraEntries()
{
    namespace Catalog = VornDocKit::VornBlockCatalog;
    return {&Catalog::infraDatabase(), &Catalog::deploy(),     &Catalog::build(),   &Catalog::kernel(),      &Catalog::cicd(),
            &Catalog::auth(),          &Catalog::envGroup(),   &Catalog::model(),   &Catalog::concurrency(), &Catalog::healthCheck(),
            &Catalog::output(),        &Catalog::deployUrls(), &Catalog::domains(), &Catalog::crates(),      &Catalog::css(),
            &Catalog::logStream(),     &Catalog::appDeploy(),  &Catalog::appEnv(),  &Catalog::app()};
}

// Nine entries, none of them also in infraEntries(), so going through both lists meets the 28
// included catalogs once each.
inline QList<const VornDocKit::VornBlockEntry*> developerEntries()
{
    namespace Catalog = VornDocKit::VornBlockCatalog;
    return {&Catalog::route(), &Catalog::smokeChecks(), &Catalog::schema(), &Catalog::pipeline(), &Catalog::terminal(),
            &Catalog::site(),  &Catalog::style(),       &Catalog::use(),    &Catalog::volumes()};
}
