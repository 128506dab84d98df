#pragma once

// Markers for source-analysis tools. Nothing reads them at run time.
namespace Brevon::CodeAnalysis {

/// A member that a pooled object's `OnReturn` puts back to its idle value.
struct PoolResettableMemberAttribute final {};
/// An operation that prepares a pooled object for use.
struct PoolResettableMethodAttribute final {};
/// A member that a pooled object disposes of.
struct PoolDisposableMemberAttribute final {};

namespace Internal {

struct CreateSignatureAttribute final {};
struct IgnoreSignatureAttribute final {};
struct PreserveLogicAttribute final {};

}  // namespace Internal
}  // namespace Brevon::CodeAnalysis
