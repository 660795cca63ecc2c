#pragma once
// A suite of tests sharing one throw-away PostgreSQL server, started before
// its first test and stopped after its last.

#include <gtest/gtest.h>

#include <string>

#include "pg_cluster.h"

namespace kt::testing {

class ClusterSuite : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    cluster_ = new PgCluster;
    std::string error;
    ASSERT_TRUE(cluster_->Start(error)) << error;
  }
  static void TearDownTestSuite() {
    delete cluster_;
    cluster_ = nullptr;
  }
  inline static PgCluster* cluster_ = nullptr;
};

}  // namespace kt::testing
