/*
 * The value of every option as a plain field, copied as a unit between tables. VelquoraOptions
 * derives from this struct, and its records hold pointers to these fields, through which the
 * by-name accessors read and write them. Code that uses an option reads the field directly. Each
 * field is zero, false or an empty string until VelquoraOptions::build_option_records gives it its
 * default.
 */
#pragma once

#include <string>

namespace velquora::cpp_impl {

// The value of every option, read directly by the code that uses it; the
// records of VelquoraOptions point at these fields. The declared order is part
// of the library's binary layout, so fields are never reordered.
class VelquoraOptionsStruct {
 public:
  // A bare struct has no records, so nothing can set its fields by name; it only carries values.
  VelquoraOptionsStruct() = default;
  // Copying copies the values alone: the way to carry one table's settings
  // into another.
  VelquoraOptionsStruct(const VelquoraOptionsStruct&) = default;
  VelquoraOptionsStruct& operator=(const VelquoraOptionsStruct&) = default;
  // Virtual so that a VelquoraOptions deleted through a pointer to this struct runs its own
  // destructor as well.
  virtual ~VelquoraOptionsStruct() = default;

  // String options change only through assign_string, which stores the text only when the record's
  // allows test accepts it.
  std::string presolve;
  std::string solver;
  std::string parallel;
  std::string ranging;
  // Double options are stored only when the value lies within the record's inclusive bounds; NaN
  // is never stored through a record.
  double time_limit{};
  int emphasis_mip{};
  bool compute_iis{};
  std::string lp_method;
  double infinite_cost{};
  double infinite_bound{};
  double small_matrix_value{};
  double large_matrix_value{};
  double primal_feasibility_tolerance{};
  double dual_feasibility_tolerance{};
  double ipm_optimality_tolerance{};
  double objective_bound{};
  // Int options are range-checked as 64-bit values before the narrowing to 32 bits, so a stored
  // value always lies within its record's bounds.
  int palgo_threads{};
  int halgo_threads{};
  int random_seed{};
  int threads{};
  int velquora_debug_level{};
  int velquora_analysis_level{};
  int simplex_strategy{};
  int simplex_scale_strategy{};
  int simplex_dual_edge_weight_strategy{};
  int simplex_primal_edge_weight_strategy{};
  int simplex_iteration_limit{};
  int simplex_update_limit{};
  int ipm_iteration_limit{};
  std::string write_model_file;
  std::string solution_file;
  std::string hotstart_solution;
  std::string iis_file;
  // Kept equal to the open log file's name by set_log_file and emptied by close_log_file; setting
  // "log_file" by name goes through set_log_file instead of a plain store.
  std::string log_file;
  bool write_model_to_file{};
  bool write_solution_to_file{};
  bool write_iis_to_file{};
  int glpsol_cost_row_location{};
  std::string called_method;
  // This field, log_to_console and log_display_systime are read through pointers held by the
  // owner's log settings, so a change affects the next message logged.
  bool output_flag{};
  bool log_to_console{};
  bool presolve_conflict_localization{};
  bool log_display_systime{};
  bool run_crossover{};
  bool allow_unbounded_or_infeasible{};
  bool use_implied_bounds_from_presolve{};
  bool lp_presolve_requires_basis_postsolve{};
  bool mps_parser_type_free{};
  int keep_n_rows{};
  int cost_scale_factor{};
  int allowed_matrix_scale_factor{};
  int allowed_cost_scale_factor{};
  int min_allowed_cost_scale_factor{};
  int considered_max_cost_scale_factor{};
  int simplex_dualise_strategy{};
  int max_dual_simplex_cleanup_level{};
  int max_dual_simplex_phase1_cleanup_level{};
  int simplex_price_strategy{};
  int simplex_unscaled_solution_strategy{};
  int presolve_reduction_limit{};
  int presolve_substitution_maxfillin{};
  int presolve_rule_off{};
  bool no_unnecessary_rebuild_refactor{};
  double rebuild_refactor_solution_error_tolerance{};
  double dual_steepest_edge_weight_error_tolerance{};
  double dual_steepest_edge_weight_log_error_threshold{};
  double dual_simplex_cost_perturbation_multiplier{};
  double primal_simplex_bound_perturbation_multiplier{};
  double dual_simplex_pivot_growth_tolerance{};
  double presolve_pivot_threshold{};
  double factor_pivot_threshold{};
  double factor_pivot_tolerance{};
  double start_crossover_tolerance{};
  bool less_infeasible_DSE_check{};
  bool less_infeasible_DSE_choose_row{};
  bool separators_aggregation_enabled{};
  bool nonlinear_optimization_enabled{};
  bool icrash{};
  bool icrash_dualize{};
  std::string icrash_strategy;
  double icrash_starting_weight{};
  int icrash_iterations{};
  int icrash_approx_iter{};
  bool icrash_exact{};
  bool icrash_breakpoints{};
  bool mip_detect_symmetry{};
  int mip_heuristic_subproblem_node_limit{};
  int mip_start_completion_node_limit{};
  double mip_start_completion_time_limit{};
  double mip_start_completion_work_limit{};
  int mip_max_nodes{};
  int mip_max_stall_nodes{};
  int mip_max_leaves{};
  int mip_max_improving_sols{};
  int mip_lp_age_limit{};
  int mip_pool_age_limit{};
  int mip_pool_soft_limit{};
  int mip_pscost_minreliable{};
  int mip_min_cliquetable_entries_for_parallelism{};
  double mip_feasibility_tolerance{};
  double mip_rel_gap{};
  double mip_abs_gap{};
  double mip_heuristic_effort{};
  int multiprocess_prohibit_presolve_off_columns_count{};
  int multiprocess_max_process_count{};
  std::string multiprocess_control_block;
  std::string temp_folder_path;
  int multiprocess_timeout_wait_time{};
  int remote_timeout{};
  int multiprocess_auto_column_count_threshold{};
  std::string multiprocess_cpu_mask;
  std::string remote_solver_type;
  std::string http_proxy;
  bool cleanup_working_folder{};
  bool write_zeroes_to_solution{};
  bool multiprocess_set_worker_high_priority{};
  bool multiprocess_show_task_info{};
  bool multiprocess_force_feasible_mode_enabled{};
  // The last field of the binary layout; a new field would go after it.
  std::string multiprocess;
};

}  // namespace velquora::cpp_impl
